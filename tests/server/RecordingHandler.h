// A response handler that only records: every response the client dispatched to it, in order.
#pragma once

#include <json/value.h>

#include <string>
#include <vector>

#include "Classes/server/ServerRequestHandler.h"

namespace server_test {

struct RecordingHandler : ServerRequestHandler {
    struct Call {
        std::string pt;
        bool succ;
        int errCode;
        Json::Value data;
    };
    std::vector<Call> calls;
    void onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) override {
        calls.push_back({pt, succ, errCode, data});
    }
};

}  // namespace server_test
