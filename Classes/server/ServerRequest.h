// The one client of the game server. A request is a name (the "pt") and a data object; the client wraps
// them in the envelope, writes compact JSON, deflates it and posts it over HTTPS through the engine's
// HTTP client. Each completion is inflated and parsed, applied to the player state (preDispatchResponse)
// and then handed to every registered handler; transport failures and negative codes open the common
// error dialog. Everything runs on the main thread.
#pragma once

#include <json/value.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "Classes/data/UserInfo.h"
#include "Classes/server/ServerRequestHandler.h"
#include "engine/base/Ref.h"
#include "engine/net/HttpRequest.h"
#include "protocol/Envelope.h"
#include "protocol/RequestIdGenerator.h"

class ServerRequest : public eng::Ref {
  public:
    /// Created on first use, never destroyed.
    static ServerRequest* Inst();

    // Transport -------------------------------------------------------------------------------------
    /// Builds, compresses and posts one request; always answers true (a request too big for the
    /// buffer is reported through the normal failure path).
    bool sendRequest(const std::string& pt, Json::Value& data);
    void addHandler(ServerRequestHandler* handler) { handlers_.insert(handler); }
    void deleteHandler(ServerRequestHandler* handler) { handlers_.erase(handler); }
    bool hasHandler(ServerRequestHandler* handler) const { return handlers_.count(handler) > 0; }
    /// What a completion answers: the name and data of the request it was sent for.
    struct SentRequest {
        std::string pt;
        Json::Value data;
    };
    /// The completion given to the HTTP client for the request `sent`.
    void onHttpRequestCompleted(const eng::HttpResponse& response, const SentRequest& sent);
    /// Pre-dispatch, then every handler, then the wait screen goes and failures open the error dialog.
    /// `requestData` is the data of the request answered (null: the most recently sent one).
    void dispatchResponse(const std::string& pt, bool succ, int errCode, const Json::Value& data,
                          const Json::Value* requestData = nullptr);
    /// Applies a successful response to the player state; nothing for failures and unknown names.
    /// `requestData` is what the answered request sent (the purchase web-log events read amounts from it;
    /// null: the most recently sent request).
    void preDispatchResponse(const std::string& pt, bool succ, int errCode, const Json::Value& data,
                             const Json::Value* requestData = nullptr);

    /// Compact JSON into one shared text buffer, overwritten by the next call.
    static const std::string& writeJson(const Json::Value& value);
    /// The six requests that show no wait screen.
    static bool isQuietRequest(const std::string& pt);

    /// Scheme, host and port of the server ("https://host:port"); requests go to its "/req/".
    void setServerUrl(const std::string& baseUrl) { serverUrl_ = baseUrl; }
    std::string getRequestUrl() const;

    const std::string& getPrivateKey() const { return privateKey_; }
    const std::string& getPublicKey() const { return publicKey_; }
    const std::string& getLastRequestPt() const { return lastPt_; }
    /// The data of the most recently sent request.
    const Json::Value& getLastRequestData() const { return lastRequestData_; }
    /// The request id generator (exposed for tests of the envelope).
    protocol::RequestIdGenerator& requestIds() { return requestIds_; }

    // The request catalogue --------------------------------------------------------------------------
    bool reqSettingData();
    bool reqRegister(const std::string& userId, const std::string& accToken, const std::string& fbUserName,
                     const std::string& migrateFrom);
    bool reqGameInfo();
    bool reqMyInfo();
    bool reqFriendPublicInfo(const std::vector<std::string>& userIds);
    bool reqGameTutorialFinished(int step);
    bool reqInGameEvent(const std::string& eventUid);
    bool reqUpdateSoul(int soul);
    bool reqUnregister();
    bool reqLevelUpReward();
    bool reqTodayRewardDate(const std::string& day);
    bool reqMissionClearDate(const std::string& day);
    bool reqUpgradeFruit(int gold);
    bool reqBuyChar(const std::string& uid, int gold, int diamond, int soul);
    bool reqChangeChar(const std::string& uid);
    bool reqEquipCreature(const std::vector<CreatureOrderInfo>& slots);
    bool reqGachaCreature(int diamond, int soul, int gold, const std::string& uid);
    bool reqMyGameMsg(const std::string& msg);
    bool reqUpdateCookieCntByAuto();
    bool reqUpdateCookieCnt(int cookie, int gold);
    bool reqRecvAllGameMsgs(int count);
    bool reqRecvGameMsg();
    /// The same, naming the gifts by their senders: the server credits only those still waiting and
    /// answers the senders it took as "recvUserIds".
    bool reqRecvAllGameMsgs(int count, const std::vector<std::string>& senderIds);
    bool reqRecvGameMsg(const std::string& senderId);
    bool reqSendCookie(const std::string& userId);
    /// A friend's verified best replay of the week ("bestReplay").
    bool reqBestReplay(const std::string& userId);
    bool reqInviteFriend(const std::string& userId);
    /// `replay`: the game's compressed replay, sent as one extra member when not empty.
    /// `gameNonce`: the name of the game the server dealt, which its replay carries too.
    bool reqResultGame(int score, int gold, int exp, int floor, int soul, const std::string& replay = "",
                       const std::string& gameNonce = "");
    bool reqUpdateGoldByShop(int diamond, int gold);
    /// A purchase (positive `diamond`) carries the store's signed `receipt` ({"receipt", "signature"}).
    bool reqUpdateDiamondByShop(const std::string& uid, int diamond,
                                const Json::Value& receipt = Json::Value());
    bool reqReadyGame(const std::vector<std::string>& freeItems, int gold, int soul);

  private:
    ServerRequest();
    ~ServerRequest() override = default;

    /// A data object with "privateKey", and "publicKey" too when `both`.
    Json::Value keyedData(bool both) const;
    void logPurchaseEvents(const std::string& pt, const Json::Value& data, const Json::Value& requestData);
    void failFromTransport(const SentRequest& sent, const char* why);
    static void openErrorDialog(int errCode);

    std::string privateKey_;
    std::string publicKey_;
    std::string lastPt_;
    Json::Value lastRequestData_;
    std::set<ServerRequestHandler*> handlers_;
    protocol::RequestIdGenerator requestIds_;
    std::string serverUrl_;
    std::vector<unsigned char> requestBuffer_;
    std::vector<unsigned char> responseBuffer_;
};
