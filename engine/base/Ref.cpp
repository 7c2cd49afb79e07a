/*
 * Deletes an object when its last reference goes, and lets a pool postpone one release per
 * autorelease() call.
 */
#include "engine/base/Ref.h"

#include <cassert>

namespace eng {

Ref::~Ref() = default;

void Ref::retain() { ++refs_; }

void Ref::release() {
    assert(refs_ > 0 && "release of an object without references");
    if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    std::vector<Ref*> batch;
    // A destructor run below may autorelease more objects; the swap keeps those pushes out of the
    // vector being walked.
    batch.swap(objects_);
    for (Ref* object : batch) object->release();
}

}  // namespace eng
