// The currency-shop stage over the real desktop store peer: the store is told which one product it sells
// (and that every purchase of it succeeds), and its record of purchases can be read back.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "engine/base/Json.h"
#include "tests/bridge/ReceiptProvider.h"
#include "tests/lobby/CurrencyShopStage.h"
#include "tests/server/ServerTestVm.h"

namespace lobby_test {

class StoreSandboxStage : public CurrencyShopStage {
  protected:
    /// Starts the stage with the store selling `productId` alone, paid in US dollars.
    void startSelling(const std::string& productId, const std::string& title, const std::string& price) {
        CurrencyShopStage::SetUp();
        ASSERT_TRUE(server_test::vmRunning());
        Json::Value product;
        product["id"] = productId;
        product["title"] = title;
        product["price"] = price;
        product["currencyCode"] = "USD";
        product["countryCode"] = "US";
        product["answer"] = "success";
        Json::Value root;
        root["products"].append(product);
        std::ofstream(peers_.path() + "/store_products.json") << eng::writeJson(root);
    }
    /// The store's purchases, oldest first.
    Json::Value purchases() const {
        std::ifstream in(peers_.path() + "/store/purchases.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Json::Value v;
        eng::parseJson(text, v);
        return v["purchases"];
    }
    server_test::FreshPeerData peers_;
    bridge_test::ReceiptProvider provider_;  // signs the store's receipts, as the game server does
};

}  // namespace lobby_test
