// The store against the desktop sandbox store: a paid purchase with a receipt a server can check, the
// outcomes that credit nothing, a duplicate that is the same order, a report with no handler that a
// restore delivers again, and the product table's handling of what the store reports.
#include <gtest/gtest.h>

#include <json/value.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "bridge/KwGameIAP.h"
#include "bridge/PeerCall.h"
#include "bridge/PeerTexts.h"
#include "engine/base/Json.h"
#include "protocol/Envelope.h"
#include "protocol/KitSignature.h"
#include "tests/bridge/BridgeTestVm.h"
#include "tests/bridge/ReceiptProvider.h"

namespace {

using bridge_test::PeerFolders;

void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

Json::Value jsonOf(const std::string& text) {
    Json::Value v;
    eng::parseJson(text, v);
    return v;
}

struct Report {
    std::string productId;  // "" for a null item
    KwGameIAPPurchaseType result;
    std::string extra;
    bool onMainThread;
};

class Recorder : public KwGameIAPHandler {
  public:
    void onKwGameIAP_ProductInfo(const KwGameIAPItem* item) override {
        infos.push_back(item ? item->productId : "");
    }
    void onKwGameIAP_PurchaseProductResult(const KwGameIAPItem* item, KwGameIAPPurchaseType result) override {
        purchases.push_back({item ? item->productId : "", result,
                             KwGameIAP::sharedInstance()->lastPurchaseExtraData(),
                             std::this_thread::get_id() == bridge_test::mainThread()});
    }
    void onKwGameIAP_RestoreNonConsumableProductCompleted(std::vector<KwGameIAPItem*> items,
                                                          KwGameIAPPurchaseType result) override {
        std::vector<std::string> ids;
        for (KwGameIAPItem* item : items) ids.push_back(item->productId);
        restores.push_back({ids, result});
    }
    void onKwGameIAP_RestoreConsumableProductCompleted() override {}

    std::vector<std::string> infos;
    std::vector<Report> purchases;
    std::vector<std::pair<std::vector<std::string>, KwGameIAPPurchaseType>> restores;
};

// A sandbox store in fresh folders, with products whose answers the test chooses, and a registered handler.
class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override { store->setHandlerImpl(&recorder); }
    void TearDown() override { store->setHandlerImpl(nullptr); }

    void stock(const std::vector<std::pair<std::string, std::string>>& answers) {
        Json::Value products(Json::arrayValue);
        for (const auto& [id, answer] : answers) {
            Json::Value p;
            p["id"] = id;
            p["title"] = "Jewels " + id;
            p["price"] = "1.99";
            p["currencyCode"] = "USD";
            p["countryCode"] = "US";
            p["answer"] = answer;
            products.append(p);
        }
        Json::Value root;
        root["products"] = products;
        writeFile(folders.data() + "/store_products.json", eng::writeJson(root));
    }

    // Registers `id` as the shops do: empty strings, type 1, no product information.
    KwGameIAPItem* shelve(const std::string& id) {
        KwGameIAPItem item;
        item.productId = id;
        item.productType = 1;
        store->addProductInfo(item);
        return store->getProductInfo(id);
    }

    bool waitForPurchases(size_t n) {
        return bridge_test::drainUntil([&] { return recorder.purchases.size() >= n; });
    }

    Json::Value purchasesFile() const {
        std::ifstream in(folders.data() + "/store/purchases.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return jsonOf(text);
    }

    // The signature a game server holding the provider's store key expects.
    std::string base64Hmac(const std::string& text) const {
        return protocol::signReceipt(bridge_test::ReceiptProvider::kStoreKey, text);
    }

    bridge_test::ReceiptProvider provider;
    PeerFolders folders;
    KwGameIAP* store = KwGameIAP::sharedInstance();
    Recorder recorder;
};

TEST_F(StoreTest, APaidPurchaseCarriesASignedReceiptAndIsTheSameOrderUntilConsumed) {
    stock({{"gem_paid", "success"}});
    KwGameIAPItem* item = shelve("gem_paid");
    ASSERT_TRUE(store->purchaseItem("gem_paid", true));
    ASSERT_TRUE(waitForPurchases(1));
    const Report& paid = recorder.purchases[0];
    EXPECT_EQ(paid.productId, "gem_paid");
    EXPECT_EQ(paid.result, kwiap::kPurchaseSucceeded);
    EXPECT_TRUE(paid.onMainThread);
    // The product learned its price, currency and country before the handler saw it.
    EXPECT_EQ(item->price, "1.99");
    EXPECT_EQ(item->currencyCode, "USD");
    EXPECT_EQ(item->countryCode, "US");

    Json::Value extra = jsonOf(paid.extra);
    const std::string orderId = extra["orderId"].asString();
    ASSERT_FALSE(orderId.empty()) << paid.extra;
    Json::Value receipt = jsonOf(extra["receipt"].asString());
    EXPECT_EQ(receipt["orderId"].asString(), orderId);
    EXPECT_EQ(receipt["productId"].asString(), "gem_paid");
    // A server with the shared store key can check the receipt; a changed receipt does not check.
    EXPECT_EQ(extra["signature"].asString(), base64Hmac(extra["receipt"].asString()));
    EXPECT_NE(extra["signature"].asString(), base64Hmac(extra["receipt"].asString() + " "));
    // The key stays with the provider: nothing of it reaches the game's data folder.
    EXPECT_FALSE(std::filesystem::exists(folders.data() + "/kit_secrets.json"));

    // Bought again before the server credited it: the same order comes back, nothing is charged twice.
    ASSERT_TRUE(store->purchaseItem("gem_paid", true));
    ASSERT_TRUE(waitForPurchases(2));
    EXPECT_EQ(jsonOf(recorder.purchases[1].extra)["orderId"].asString(), orderId);
    EXPECT_EQ(purchasesFile()["purchases"].size(), 1u);

    // Consumed once only; then a purchase is a new order.
    EXPECT_TRUE(store->consumePurchase(orderId));
    EXPECT_FALSE(store->consumePurchase(orderId));
    ASSERT_TRUE(store->purchaseItem("gem_paid", true));
    ASSERT_TRUE(waitForPurchases(3));
    EXPECT_NE(jsonOf(recorder.purchases[2].extra)["orderId"].asString(), orderId);
}

TEST_F(StoreTest, CancelledFailedAndPendingPurchasesHoldNothingToCredit) {
    stock({{"gem_cancel", "cancelled"}, {"gem_fail", "failed"}, {"gem_pending", "pending"}});
    const std::pair<const char*, KwGameIAPPurchaseType> cases[] = {
        {"gem_cancel", kwiap::kPurchaseCancelled},
        {"gem_fail", kwiap::kPurchaseFailed},
        {"gem_pending", kwiap::kPurchaseCancelled},
    };
    for (const auto& [id, expected] : cases) {
        KwGameIAPItem* item = shelve(id);
        ASSERT_TRUE(store->purchaseItem(id, true)) << id;
        size_t before = recorder.purchases.size();
        ASSERT_TRUE(waitForPurchases(before + 1)) << id;
        EXPECT_EQ(recorder.purchases.back().productId, id);
        EXPECT_EQ(recorder.purchases.back().result, expected) << id;
        EXPECT_EQ(item->price, "") << id;  // no purchase data was read
    }
    // Only the pending payment is held, and not as paid: a restore delivers nothing yet.
    Json::Value held = purchasesFile()["purchases"];
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0]["productId"].asString(), "gem_pending");
    EXPECT_EQ(held[0]["state"].asString(), "pending");
    store->restoreNonConsumableItems();
    ASSERT_TRUE(bridge_test::drainUntil([&] { return !recorder.restores.empty(); }));
    EXPECT_TRUE(recorder.restores[0].first.empty());
    EXPECT_EQ(recorder.restores[0].second, kwiap::kRestoreSucceeded);

    // The payer pays later: the store reports it as a purchase, once.
    size_t before = recorder.purchases.size();
    std::string orderId = held[0]["orderId"].asString();
    EXPECT_TRUE(bridge::callPeer("test", "KwGameIAP", "settlePending", "(Ljava/lang/String;Z)Z", false,
                                 orderId, true));
    EXPECT_FALSE(bridge::callPeer("test", "KwGameIAP", "settlePending", "(Ljava/lang/String;Z)Z", false,
                                  orderId, true));
    ASSERT_TRUE(waitForPurchases(before + 1));
    EXPECT_EQ(recorder.purchases.back().result, kwiap::kPurchaseSucceeded);
    EXPECT_EQ(jsonOf(recorder.purchases.back().extra)["orderId"].asString(), orderId);
}

TEST_F(StoreTest, AReportWithNoHandlerIsDroppedAndARestoreDeliversThePurchaseAgain) {
    stock({{"gem_lost", "success"}});
    shelve("gem_lost");
    store->setHandlerImpl(nullptr);
    ASSERT_TRUE(store->purchaseItem("gem_lost", true));
    bridge::drainPeerCallbacks();
    EXPECT_TRUE(recorder.purchases.empty());
    EXPECT_EQ(store->getProductInfo("gem_lost")->price, "1.99");  // the table was updated all the same

    store->setHandlerImpl(&recorder);
    store->restoreNonConsumableItems();
    ASSERT_TRUE(bridge_test::drainUntil([&] { return !recorder.restores.empty(); }));
    ASSERT_EQ(recorder.purchases.size(), 1u);
    EXPECT_EQ(recorder.purchases[0].productId, "gem_lost");
    EXPECT_EQ(recorder.purchases[0].result, kwiap::kPurchaseSucceeded);
    std::string orderId = jsonOf(recorder.purchases[0].extra)["orderId"].asString();
    EXPECT_FALSE(orderId.empty());
    EXPECT_EQ(recorder.restores[0].first, std::vector<std::string>{"gem_lost"});
    EXPECT_EQ(recorder.restores[0].second, kwiap::kRestoreSucceeded);

    // Once consumed it is no longer restored.
    ASSERT_TRUE(store->consumePurchase(orderId));
    store->restoreNonConsumableItems();
    ASSERT_TRUE(bridge_test::drainUntil([&] { return recorder.restores.size() == 2; }));
    EXPECT_TRUE(recorder.restores[1].first.empty());
    EXPECT_EQ(recorder.purchases.size(), 1u);
}

TEST_F(StoreTest, PurchasesTheStoreCannotStartReportNothing) {
    stock({{"gem_known", "success"}});
    EXPECT_FALSE(store->purchaseItem("gem_never_registered", true));  // not in the table: Java is not asked
    shelve("gem_not_in_store");
    EXPECT_FALSE(store->purchaseItem("gem_not_in_store", true));  // the store does not sell it
    shelve("gem_known");
    bridge_test::setJavaProperty("bubbleclimb.storeProvider", "");
    EXPECT_FALSE(store->purchaseItem("gem_known", true));  // no provider to sign its receipt
    bridge::drainPeerCallbacks();
    EXPECT_TRUE(recorder.purchases.empty());
}

TEST_F(StoreTest, ProductInformationFillsTheRegisteredProducts) {
    stock({{"info_b", "success"}, {"info_a", "success"}});
    shelve("info_b");
    shelve("info_a");
    KwGameIAPItem second;
    second.productId = "info_a";
    second.productInfoA = "replaced?";
    EXPECT_FALSE(store->addProductInfo(second));  // the first registration stays
    EXPECT_EQ(store->getProductInfo("info_a")->productInfoA, "");

    Json::Value ids = jsonOf(store->productIdsJson());
    ASSERT_TRUE(ids.isArray());
    for (Json::ArrayIndex i = 1; i < ids.size(); ++i) EXPECT_LT(ids[i - 1].asString(), ids[i].asString());
    EXPECT_NE(store->productIdsJson().find('\n'), std::string::npos);  // the styled, multi-line form

    store->requestToRefreshProductInfoForAndroid();
    ASSERT_TRUE(bridge_test::drainUntil([&] { return recorder.infos.size() >= 2; }));
    for (const char* id : {"info_a", "info_b"}) {
        const KwGameIAPItem* item = store->getProductInfo(id);
        EXPECT_TRUE(item->hasProductInfo) << id;
        EXPECT_EQ(item->productInfoA, "1.99 USD");
        EXPECT_EQ(item->productInfoB, std::string("Jewels ") + id);
    }
}

TEST_F(StoreTest, ReportsAreReadDefensively) {
    shelve("rd_a");
    shelve("rd_b");
    // A restore text lists unknown ids, is not an array, or the peer said the restore failed.
    store->onRestoreProductResult("[\"rd_a\", \"rd_x\", 7, \"rd_b\"]", kwiap::kRestoreSucceeded);
    store->onRestoreProductResult("{\"rd_a\": 1}", kwiap::kRestoreSucceeded);
    store->onRestoreProductResult("[\"rd_a\"]", 5);
    store->onRestoreProductResult(nullptr, kwiap::kRestoreSucceeded);
    ASSERT_EQ(recorder.restores.size(), 4u);
    EXPECT_EQ(recorder.restores[0].first, (std::vector<std::string>{"rd_a", "rd_b"}));
    EXPECT_TRUE(recorder.restores[1].first.empty());
    EXPECT_EQ(recorder.restores[1].second, kwiap::kRestoreSucceeded);
    EXPECT_TRUE(recorder.restores[2].first.empty());
    EXPECT_EQ(recorder.restores[2].second, kwiap::kRestoreFailed);
    EXPECT_TRUE(recorder.restores[3].first.empty());

    // A success report whose extra data is empty (no purchase is being reported) changes nothing; an
    // unknown id reaches the handler as a null item.
    KwGameIAPItem* a = store->getProductInfo("rd_a");
    a->price = "kept";
    store->onPurchaseProductResult("rd_a", kwiap::kPurchaseSucceeded);
    EXPECT_EQ(a->price, "kept");
    store->onPurchaseProductResult("rd_unknown", kwiap::kPurchaseSucceeded);
    ASSERT_EQ(recorder.purchases.size(), 2u);
    EXPECT_EQ(recorder.purchases[1].productId, "");

    bridge::PurchaseDetails notObject = bridge::parsePurchaseDetails("[\"price\"]");
    EXPECT_FALSE(notObject.valid);
    bridge::PurchaseDetails wrongTypes =
        bridge::parsePurchaseDetails("{\"price\": 1.5, \"currencyCode\": \"KRW\"}");
    EXPECT_TRUE(wrongTypes.valid);
    EXPECT_EQ(wrongTypes.price, "");
    EXPECT_EQ(wrongTypes.currencyCode, "KRW");
}

}  // namespace
