/*
 * Links the game's product table to the store code in the Java peer, in both directions. A request
 * goes from a KwGameIAP method through a KwIAP function to a peer method; an outcome comes back
 * through the JNI functions further down, which pass it to the shared instance. There the table is
 * updated before the handler is told, so the handler reads current data. Products have to be
 * registered first: a purchase of an unknown id is refused, and a report about one changes no
 * table entry.
 */
#include "bridge/KwGameIAP.h"

#include <json/value.h>
#include <json/writer.h>

#include <vector>

#include "bridge/PeerCall.h"
#include "bridge/PeerNatives.h"
#include "bridge/PeerTexts.h"

namespace {

const char* const kTag = "KwGameIAP";
// Names the peer class both for outgoing calls and for the native method table, so the two
// directions stay bound to the same Java class.
const char* const kClass = "KwGameIAP";

}  // namespace

KwGameIAP* KwGameIAP::sharedInstance() {
    static KwGameIAP* instance = new KwGameIAP();
    return instance;
}

bool KwGameIAP::addProductInfo(const KwGameIAPItem& item) {
    // An existing entry wins: with "gold" already in the table, adding "gold" again with another
    // price returns false and the first price stays.
    return products_.emplace(item.productId, item).second;
}

KwGameIAPItem* KwGameIAP::getProductInfo(const std::string& productId) {
    auto it = products_.find(productId);
    return it == products_.end() ? nullptr : &it->second;
}

std::string KwGameIAP::productIdsJson() const {
    Json::Value ids(Json::arrayValue);
    // The map iterates in key order, so products added as "b" and then "a" are written as "a",
    // "b".
    for (const auto& entry : products_) ids.append(entry.first);
    Json::StyledWriter writer;
    return writer.write(ids);
}

void KwGameIAP::requestToRefreshProductInfoForAndroid() {
    if (products_.empty()) return;
    KwIAPRequestToRefreshProductInfoForAndroid(productIdsJson().c_str());
}

bool KwGameIAP::purchaseItem(const std::string& productId, bool) {
    const KwGameIAPItem* item = getProductInfo(productId);
    if (!item) return false;
    // The text and price sent are whatever the table holds now, so earlier product and purchase
    // reports influence what the peer receives.
    return KwIAPPurchaseItem(item->productId.c_str(), item->productInfoA.c_str(), item->price.c_str(),
                             item->productType);
}

void KwGameIAP::restoreNonConsumableItems() {
    KwIAPRestoreNonConsumableItems();
}

bool KwGameIAP::consumePurchase(const std::string& orderId) {
    // Takes the order id, not the product id; the game finds it under "orderId" in the extra data.
    // The product table is neither consulted nor changed.
    return KwIAPConsumePurchase(orderId.c_str());
}

void KwGameIAP::onProductInfoResult(const char* productId, const char* infoA, const char* infoB) {
    KwGameIAPItem* item = productId ? getProductInfo(productId) : nullptr;
    // The price is left as it was; only a successful purchase report replaces it.
    if (item) {
        item->productInfoA = infoA ? infoA : "";
        item->productInfoB = infoB ? infoB : "";
        item->currencyCode.clear();
        item->countryCode.clear();
        item->hasProductInfo = true;
    }
    if (handler_) handler_->onKwGameIAP_ProductInfo(item);
}

void KwGameIAP::onPurchaseProductResult(const char* productId, KwGameIAPPurchaseType result) {
    KwGameIAPItem* item = productId ? getProductInfo(productId) : nullptr;
    if (result == kwiap::kPurchaseSucceeded) {
        // Read before the handler runs, so the handler can already call lastPurchaseExtraData().
        // The text is kept even when the product is unknown or the details do not parse; any other
        // result leaves the previous text in place.
        lastExtraData_ = bridge::adoptCString(KwIAPGetExtraData());
        bridge::PurchaseDetails details = bridge::parsePurchaseDetails(lastExtraData_);
        if (item && details.valid) {
            item->price = details.price;
            item->currencyCode = details.currencyCode;
            item->countryCode = details.countryCode;
        }
    }
    if (handler_) handler_->onKwGameIAP_PurchaseProductResult(item, result);
}

void KwGameIAP::onRestoreProductResult(const char* productIdsJson, KwGameIAPPurchaseType result) {
    std::vector<KwGameIAPItem*> items;
    if (result != kwiap::kRestoreSucceeded) {
        if (handler_)
            handler_->onKwGameIAP_RestoreNonConsumableProductCompleted(items, kwiap::kRestoreFailed);
        return;
    }
    for (const std::string& id : bridge::parseRestoredProductIds(productIdsJson)) {
        // Unregistered ids are skipped, so a successful restore can still deliver an empty list.
        // The pointers refer to the table's own entries, not to copies.
        if (KwGameIAPItem* item = getProductInfo(id)) items.push_back(item);
    }
    if (handler_) handler_->onKwGameIAP_RestoreNonConsumableProductCompleted(items, kwiap::kRestoreSucceeded);
}

// C-linkage operations ------------------------------------------------------------------------------------

void KwIAPRequestToRefreshProductInfoForAndroid(const char* productIdsJson) {
    bridge::callPeerVoid(kTag, kClass, "requestProducts", "(Ljava/lang/String;)V", productIdsJson);
}

bool KwIAPPurchaseItem(const char* productId, const char* productInfoA, const char* price, int productType) {
    // The descriptor has to match the arguments in number and order: three strings and an int,
    // returning a boolean. The false before them is the answer when the peer cannot be reached.
    return bridge::callPeer(kTag, kClass, "purchaseItem",
                            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)Z", false, productId,
                            productInfoA, price, int32_t{productType});
}

void KwIAPRestoreNonConsumableItems() {
    bridge::callPeerVoid(kTag, kClass, "restoreNonConsumableItems", "()V");
}

char* KwIAPGetExtraData() {
    // The peer's answer is a temporary string, so its text is copied to memory that outlives this
    // call and belongs to the caller.
    return bridge::newCString(
        bridge::callPeer(kTag, kClass, "getExtraData", "()Ljava/lang/String;", std::string()));
}

bool KwIAPConsumePurchase(const char* orderId) {
    return bridge::callPeer(kTag, kClass, "consumePurchase", "(Ljava/lang/String;)Z", false, orderId);
}

// Native methods of the peer class --------------------------------------------------------------------------

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGameIAP, KwGameIAP_1ProductInfoResult)(JNIEnv* env, jclass,
                                                                                        jstring id, jstring a,
                                                                                        jstring b) {
    // These objects own the converted text and live to the end of the function, which keeps the
    // pointers valid while the report is handled.
    bridge::JavaText productId(env, id), infoA(env, a), infoB(env, b);
    KwGameIAP::sharedInstance()->onProductInfoResult(productId.c_str(), infoA.c_str(), infoB.c_str());
}

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGameIAP,
                                               KwGameIAP_1PurchaseProductResult)(JNIEnv* env, jclass,
                                                                                 jstring id, jint result) {
    bridge::JavaText productId(env, id);
    KwGameIAP::sharedInstance()->onPurchaseProductResult(productId.c_str(), result);
}

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGameIAP,
                                               KwGameIAP_1RestoreProductResult)(JNIEnv* env, jclass,
                                                                                jstring ids, jint result) {
    bridge::JavaText text(env, ids);
    KwGameIAP::sharedInstance()->onRestoreProductResult(text.c_str(), result);
}

namespace bridge {

PeerNatives kwGameIAPNatives() {
    // Static because the returned record refers to this array after the function ends. Java names
    // carry a plain underscore here, while the C++ symbols spell it "_1", the JNI escape for an
    // underscore.
    static const JNINativeMethod methods[] = {
        {const_cast<char*>("KwGameIAP_ProductInfoResult"),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGameIAP, KwGameIAP_1ProductInfoResult))},
        {const_cast<char*>("KwGameIAP_PurchaseProductResult"), const_cast<char*>("(Ljava/lang/String;I)V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGameIAP, KwGameIAP_1PurchaseProductResult))},
        {const_cast<char*>("KwGameIAP_RestoreProductResult"), const_cast<char*>("(Ljava/lang/String;I)V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGameIAP, KwGameIAP_1RestoreProductResult))},
    };
    return {kClass, methods, sizeof methods / sizeof methods[0]};
}

}  // namespace bridge
