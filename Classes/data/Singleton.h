// Process-wide holders created on first use: Singleton<DataManager>::instance().
// destroy() drops the instance so that the next instance() call starts from an empty one; holders that
// derive from eng::Ref give up their creator's reference, everything else is deleted.
#pragma once

#include <type_traits>

#include "engine/base/Ref.h"

template <class T>
class Singleton {
  public:
    static T* instance() {
        if (!instance_) instance_ = new T();
        return instance_;
    }
    static bool exists() { return instance_ != nullptr; }
    static void destroy() {
        T* old = instance_;
        instance_ = nullptr;
        if (!old) return;
        if constexpr (std::is_base_of_v<eng::Ref, T>) {
            old->release();
        } else {
            delete old;
        }
    }

  private:
    static inline T* instance_ = nullptr;
};
