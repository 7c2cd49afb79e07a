#include "protocol/KitSecrets.h"

#include <stdlib.h>
#include <json/value.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "protocol/Envelope.h"

namespace protocol {
namespace {

constexpr size_t kKeyBytes = 32;

std::string toHex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

bool fromHex(const std::string& hex, std::string* out) {
    if (hex.size() % 2 != 0) return false;
    auto nibble = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes += static_cast<char>(hi * 16 + lo);
    }
    *out = std::move(bytes);
    return true;
}

std::string randomKey() {
    std::string key(kKeyBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&key[0]), static_cast<int>(key.size())) != 1)
        return std::string();
    return key;
}

// Publishes the file only when none exists, owner-only and complete: the text goes to a private temporary
// file first, which is then linked under the name (link fails when the name exists). Two processes
// starting together so agree on the one that won, and neither reads a half-written file.
bool writeNew(const std::string& path, const std::string& text, std::string* error) {
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(&temporary[0]);  // mode 0600
    if (fd < 0) {
        *error = "cannot create the kit secrets " + path;
        return false;
    }
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                         ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    const bool linked = written && closed && (::link(temporary.c_str(), path.c_str()) == 0 || errno == EEXIST);
    ::unlink(temporary.c_str());
    if (!linked) *error = "cannot write the kit secrets " + path;
    return linked;
}

}  // namespace

bool readKitSecrets(const std::string& path, KitSecrets* out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read the kit secrets " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    Json::Value root;
    KitSecrets read;
    if (!parseJson(s.data(), s.size(), &root, 4) || !root.isObject() || !root["tokenSecret"].isString() ||
        !root["storeKey"].isString() || !fromHex(root["tokenSecret"].asString(), &read.tokenSecret) ||
        !fromHex(root["storeKey"].asString(), &read.storeKey) || !read.complete()) {
        *error = "the kit secrets " + path + " are not two hex keys of at least 16 bytes";
        return false;
    }
    *out = std::move(read);
    return true;
}

bool loadOrCreateKitSecrets(const std::string& path, KitSecrets* out, std::string* error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const std::string token = randomKey(), store = randomKey();
        if (token.empty() || store.empty()) {
            *error = "the operating system gave no random bytes for the kit secrets";
            return false;
        }
        const std::string text =
            "{\"tokenSecret\":\"" + toHex(token) + "\",\"storeKey\":\"" + toHex(store) + "\"}\n";
        if (!writeNew(path, text, error)) return false;
    }
    return readKitSecrets(path, out, error);
}

}  // namespace protocol
