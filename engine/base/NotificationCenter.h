// Named broadcasts between nodes that do not know each other. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

class Ref;

/// Observers keyed by an opaque owner pointer and a name; posts run synchronously on the caller's thread.
class NotificationCenter {
public:
    using Callback = std::function<void(Ref* object)>;

    /// The game's centre; tests may build their own.
    static NotificationCenter& instance();
    NotificationCenter() = default;

    /// Registers `callback` of `observer` for `name`. The same observer may register for many names.
    void addObserver(const void* observer, const std::string& name, Callback callback);
    /// Forgets `observer` for one name, or for every name; safe during a post.
    void removeObserver(const void* observer, const std::string& name);
    void removeAllObservers(const void* observer);
    /// Calls every observer of `name` in registration order. Observers added during the post hear
    /// only later posts; observers removed during the post are not called.
    void postNotification(const std::string& name, Ref* object = nullptr);
    /// Live observers of `name`.
    size_t observerCount(const std::string& name) const;

private:
    struct Entry {
        const void* observer;
        std::string name;
        Callback callback;
        unsigned long id;
        bool removed;
    };
    std::vector<Entry> entries_;
    unsigned long nextId_ = 1;
    int posting_ = 0;
    void compact();
};

}  // namespace eng
