// Integers that do not sit in memory as their plain value, so a memory scanner cannot find a balance or
// a score by searching for it. They behave in every operation as plain int32_t / uint64_t.
#pragma once

#include <cstdint>

namespace detail {
// A per-process mask taken from the address of a static, so it differs between runs.
inline uint64_t encodeMask() {
    static const uint64_t mask = (reinterpret_cast<uintptr_t>(&mask) * 0x9E3779B97F4A7C15ull) | 0x5A5A0001ull;
    return mask;
}
}  // namespace detail

class EncodeInt {
  public:
    EncodeInt(int32_t v = 0) { set(v); }  // NOLINT: implicit like a plain int
    operator int32_t() const { return get(); }
    int32_t get() const { return static_cast<int32_t>(static_cast<uint32_t>(bits_ ^ detail::encodeMask())); }
    void set(int32_t v) { bits_ = static_cast<uint32_t>(v) ^ static_cast<uint32_t>(detail::encodeMask()); }

    EncodeInt& operator=(int32_t v) {
        set(v);
        return *this;
    }
    EncodeInt& operator+=(int32_t v) {
        set(static_cast<int32_t>(static_cast<uint32_t>(get()) + static_cast<uint32_t>(v)));
        return *this;
    }
    EncodeInt& operator-=(int32_t v) {
        set(static_cast<int32_t>(static_cast<uint32_t>(get()) - static_cast<uint32_t>(v)));
        return *this;
    }
    EncodeInt& operator*=(int32_t v) {
        set(static_cast<int32_t>(static_cast<uint32_t>(get()) * static_cast<uint32_t>(v)));
        return *this;
    }
    EncodeInt& operator++() { return *this += 1; }
    EncodeInt& operator--() { return *this -= 1; }
    int32_t operator++(int) {
        int32_t old = get();
        *this += 1;
        return old;
    }
    int32_t operator--(int) {
        int32_t old = get();
        *this -= 1;
        return old;
    }

  private:
    uint32_t bits_ = 0;
};

class EncodeLongLong {
  public:
    EncodeLongLong(uint64_t v = 0) { set(v); }  // NOLINT: implicit like a plain integer
    operator uint64_t() const { return get(); }
    uint64_t get() const { return bits_ ^ detail::encodeMask(); }
    void set(uint64_t v) { bits_ = v ^ detail::encodeMask(); }

    EncodeLongLong& operator=(uint64_t v) {
        set(v);
        return *this;
    }
    EncodeLongLong& operator+=(uint64_t v) {
        set(get() + v);
        return *this;
    }
    EncodeLongLong& operator-=(uint64_t v) {
        set(get() - v);
        return *this;
    }
    EncodeLongLong& operator++() { return *this += 1; }
    EncodeLongLong& operator--() { return *this -= 1; }

  private:
    uint64_t bits_ = 0;
};
