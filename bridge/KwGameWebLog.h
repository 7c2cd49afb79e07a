// The analytics event log: an event name and its (key, value) pairs, sent in the order given.
#pragma once

class KwGameWebLog {
public:
    static KwGameWebLog* sharedInstance();
    virtual ~KwGameWebLog() = default;

    /// Reads C strings in pairs (key, value) up to the first null key or null value, hands every
    /// complete pair to the peer, then sends `event`: log("e", "a", "1", "b", nullptr) sends a=1 with "e".
    void log(const char* event, ...);

private:
    KwGameWebLog() = default;
};

extern "C" {
void KwGWLAddLog(const char* key, const char* value);
void KwGWLSendLog(const char* event);
}
