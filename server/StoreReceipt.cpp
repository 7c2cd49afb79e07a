#include "server/StoreReceipt.h"

#include "protocol/KitSignature.h"
#include "server/ServerJson.h"

namespace devserver {
namespace {

constexpr size_t kMaxReceiptBytes = 2048;
constexpr size_t kMaxIdBytes = 128;

}  // namespace

bool readSignedReceipt(const std::string& storeKey, const Json::Value& member, StoreReceipt* out) {
    std::string text, signature;
    if (storeKey.empty() || !readString(member, "receipt", &text) ||
        !readString(member, "signature", &signature) || text.size() > kMaxReceiptBytes ||
        signature.size() > 128 || !protocol::checkReceiptSignature(storeKey, text, signature))
        return false;
    // Only a signed text is parsed.
    Json::Value receipt;
    StoreReceipt read;
    if (!parseJsonText(text.data(), text.size(), &receipt) ||
        !readString(receipt, "orderId", &read.orderId) ||
        !readString(receipt, "productId", &read.productId) || read.orderId.empty() ||
        read.productId.empty() || read.orderId.size() > kMaxIdBytes || read.productId.size() > kMaxIdBytes)
        return false;
    *out = std::move(read);
    return true;
}

}  // namespace devserver
