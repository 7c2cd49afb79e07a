// A stand-in for the game server's sandbox store provider, for suites that run the desktop store without
// a dev server: POST /sandbox/receipt signs a new order of the product asked for with kStoreKey, which the
// game never sees. Points the peers at itself while it lives (the bubbleclimb.storeProvider property).
#pragma once

#include <httplib.h>
#include <json/value.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "engine/base/Json.h"
#include "protocol/Envelope.h"
#include "protocol/KitSignature.h"
#include "tests/bridge/BridgeTestVm.h"

namespace bridge_test {

class ReceiptProvider {
  public:
    static constexpr const char* kStoreKey = "0123456789abcdef0123456789abcdef";
    ReceiptProvider() {
        server_.Post("/sandbox/receipt", [this](const httplib::Request& req, httplib::Response& res) {
            Json::Value asked;
            if (!eng::parseJson(req.body, asked) || !asked["productId"].isString()) {
                res.status = 404;
                return;
            }
            Json::Value receipt;
            receipt["orderId"] = "SANDBOX.test-" + std::to_string(++orders_);
            receipt["productId"] = asked["productId"];
            receipt["purchaseTime"] = 1.0;
            protocol::CompactJsonWriter writer;
            Json::Value answer;
            answer["orderId"] = receipt["orderId"];
            answer["receipt"] = writer.write(receipt);
            answer["signature"] = protocol::signReceipt(kStoreKey, answer["receipt"].asString());
            res.set_content(eng::writeJson(answer), "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        setJavaProperty("bubbleclimb.storeProvider", url());
    }
    ~ReceiptProvider() {
        setJavaProperty("bubbleclimb.storeProvider", "");
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::atomic<int> orders_{0};
    std::thread thread_;
};

}  // namespace bridge_test
