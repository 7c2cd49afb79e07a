// Intrusive reference counting. A new object starts with one reference owned by its creator;
// autorelease() hands that reference to the pool, which drops it at the end of the frame.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

/// Base of every reference-counted engine object (nodes, actions, textures). Main thread only.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    /// Adds one reference; balance it with release().
    void retain();
    /// Drops one reference; the object is deleted when none is left.
    void release();
    /// Queues one release for the next pool drain. Returns this.
    Ref* autorelease();
    /// The live reference count (tests and leak checks).
    unsigned referenceCount() const { return refs_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    unsigned refs_ = 1;
};

/// Casts the result of autorelease() back to the concrete type: `return autoreleased(new Foo());`
template <class T>
T* autoreleased(T* object) {
    if (object) object->autorelease();
    return object;
}

/// The per-frame autorelease pool. Main thread only.
class AutoreleasePool {
public:
    /// The pool the Director drains after drawing every frame.
    static AutoreleasePool& instance();
    /// Queues one release of `object`; Ref::autorelease() calls this.
    void add(Ref* object) { objects_.push_back(object); }
    /// Releases every queued object once. Objects autoreleased during the drain wait for the next one.
    void drain();
    /// Number of releases queued for the next drain.
    size_t pending() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

/// Owning smart pointer over Ref. Retains on copy, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    /// Retains `p` (null allowed): use adopt() for the creator's reference of a fresh `new`.
    RefPtr(T* p) : p_(p) {  // NOLINT: implicit by design, like a raw owning assignment
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    /// Takes over the creator's reference of a freshly constructed object without retaining again.
    static RefPtr adopt(T* p) {
        RefPtr r;
        r.p_ = p;
        return r;
    }

    /// Releases the held object, if any, and becomes null.
    void reset() {
        if (p_) {
            T* old = p_;
            p_ = nullptr;
            old->release();
        }
    }
    /// Raw, non-owning access; null when empty.
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

private:
    T* p_ = nullptr;
};

/// Constructs a Ref-derived object and owns it: `auto node = make<Node>();`
template <class T, class... Args>
RefPtr<T> make(Args&&... args) {
    return RefPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

}  // namespace eng
