/*
 * Keeps observers in one vector in registration order and calls the matching ones directly from
 * the post. Removal only marks an entry; compact() erases the marked ones once no post is running,
 * so the indexes of a walk in progress stay valid.
 */
#include "engine/base/NotificationCenter.h"

#include <algorithm>

namespace eng {

NotificationCenter& NotificationCenter::instance() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* observer, const std::string& name, Callback callback) {
    entries_.push_back({observer, name, std::move(callback), nextId_++, false});
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name) {
    for (Entry& e : entries_)
        if (e.observer == observer && e.name == name) e.removed = true;
    compact();
}

void NotificationCenter::removeAllObservers(const void* observer) {
    for (Entry& e : entries_)
        if (e.observer == observer) e.removed = true;
    compact();
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    ++posting_;
    unsigned long lastId = nextId_;
    // Index-based walk: callbacks may add entries (growing the vector) but compaction waits until we finish.
    for (size_t i = 0; i < entries_.size(); ++i) {
        // Ids rise along the vector, so the first one at or past the snapshot ends the walk. With
        // ids 1 and 2 present lastId is 3, and an observer added by a callback gets 3 and is not
        // reached.
        if (entries_[i].id >= lastId) break;
        if (entries_[i].removed || entries_[i].name != name) continue;
        // The copy keeps the running function alive if it adds an observer and the vector
        // reallocates.
        Callback cb = entries_[i].callback;
        cb(object);
    }
    --posting_;
    compact();
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [&](const Entry& e) { return !e.removed && e.name == name; }));
}

void NotificationCenter::compact() {
    // Posts can nest, so only the outermost one, back at depth 0, erases entries.
    if (posting_ > 0) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                   entries_.end());
}

}  // namespace eng
