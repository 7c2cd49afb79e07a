// The analytics event log: an event name and its (key, value) pairs, sent in the order given.
#pragma once

class KwGameWebLog {
public:
    /// The one instance, made on first use and never deleted. Calls go to the Java peer on the calling
    /// thread; a peer that cannot be reached drops the event.
    static KwGameWebLog* sharedInstance();
    virtual ~KwGameWebLog() = default;

    /// Reads C strings in pairs (key, value) up to the first null key or null value, hands every
    /// complete pair to the peer, then sends `event`: log("e", "a", "1", "b", nullptr) sends a=1 with "e".
    void log(const char* event, ...);

private:
    KwGameWebLog() = default;
};

// C-linkage operations: each is one call of the Java peer; the methods above call them.
extern "C" {
/// Adds one (key, value) pair to the event being built, then sends it under `event`.
void KwGWLAddLog(const char* key, const char* value);
void KwGWLSendLog(const char* event);
}
