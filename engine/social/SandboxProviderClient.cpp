#include "engine/social/SandboxProviderClient.h"

#include <json/value.h>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"

namespace eng::social {
namespace {
constexpr const char* kTag = "SandboxProvider";
constexpr size_t kMaxAnswerBytes = 16 * 1024;
}  // namespace

void requestSandboxToken(const std::string& baseUrl, const std::string& userId,
                         std::function<void(const std::string& token)> deliver) {
    Json::Value asked(Json::objectValue);
    asked["userId"] = userId;
    HttpRequest request;
    request.url = baseUrl + "/sandbox/token";
    request.method = HttpMethod::Post;
    request.body = writeJson(asked);
    request.headers = {"Content-Type: application/json"};
    request.maxResponseBytes = kMaxAnswerBytes;
    request.onComplete = [deliver = std::move(deliver)](const HttpResponse& response) {
        std::string token;
        Json::Value answer;
        if (response.succeeded() && parseJson(response.body, answer) && answer.isObject() &&
            answer["accessToken"].isString())
            token = answer["accessToken"].asString();
        if (token.empty()) ENG_LOGW(kTag, "no token from the provider (%s)", response.error.c_str());
        deliver(token);
    };
    HttpClient::instance().send(std::move(request));
}

}  // namespace eng::social
