// The platform's persistent key/value store. Values survive restarts; a getter answers the stored value
// of its type, or its default when the key was never set. When the peer cannot be reached the getters
// answer fixed failure values, not their defaults: false, "", -1 and -1.0.
#pragma once

#include <string>

class KwGameProperty {
public:
    /// The one instance, made on first use and never deleted. Calls go to the Java peer on the calling
    /// thread.
    static KwGameProperty* sharedInstance();
    virtual ~KwGameProperty() = default;

    /// The key prefix (empty at start). The getters and setters do not apply it.
    void setPrivateKey(const std::string& prefix) { privateKey_ = prefix; }
    /// `name` with the prefix in front, for callers that want prefixed keys.
    std::string applyPrivateKey(const std::string& name) const { return privateKey_ + name; }

    /// Store a value under `key`; a peer that cannot be reached stores nothing.
    void setBool(const std::string& key, bool value);
    void setString(const std::string& key, const std::string& value);
    void setInt(const std::string& key, int value);
    void setDouble(const std::string& key, double value);
    /// The stored value, `def` when never set, the failure values above when the peer cannot be reached.
    bool getBool(const std::string& key, bool def);
    std::string getString(const std::string& key, const std::string& def);
    int getInt(const std::string& key, int def);
    double getDouble(const std::string& key, double def);

    /// The failure values of getInt and getDouble.
    static constexpr int kIntFailure = -1;
    static constexpr double kDoubleFailure = -1.0;

private:
    KwGameProperty() = default;
    std::string privateKey_;
};

// C-linkage operations; string results are fresh malloc'd copies that the caller frees with free().
extern "C" {
void KwGPSetBool(const char* key, bool value);
void KwGPSetString(const char* key, const char* value);
void KwGPSetInt(const char* key, int value);
void KwGPSetDouble(const char* key, double value);
bool KwGPGetBool(const char* key, bool def);
char* KwGPGetString(const char* key, const char* def);
int KwGPGetInt(const char* key, int def);
double KwGPGetDouble(const char* key, double def);
}
