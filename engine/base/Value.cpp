/*
 * Implements a tagged value whose type_ decides which of the other fields counts. Numbers carry an
 * int64 and a double view, both filled at construction, so reading either needs no conversion.
 * Containers sit behind shared pointers that are dereferenced on the strength of type_ alone, so
 * the constructors set the two together. Readers answer a wrong type with zero, empty text or a
 * static empty object, while the mutable accessors replace the value with a fresh container.
 */
#include "engine/base/Value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace eng {
namespace {

const Value::ArrayType& emptyArray() {
    static const Value::ArrayType a;
    return a;
}

const Value::DictionaryType& emptyDictionary() {
    static const Value::DictionaryType d;
    return d;
}

int64_t truncateToInt64(double d) {
    if (std::isnan(d)) return 0;
    // The bound is 2^63, as the int64 maximum has no exact double. Casting a double outside the
    // int64 range is undefined behaviour, so both ends, infinities included, are clamped before
    // the cast.
    if (d >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
    if (d <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(std::trunc(d));
}

}  // namespace

Value::Value(double d) : type_(Type::Number), int_(truncateToInt64(d)), double_(d), integral_(false) {}

Value::Value(ArrayType a) : type_(Type::Array), array_(std::make_shared<ArrayType>(std::move(a))) {}

Value::Value(DictionaryType d)
    : type_(Type::Dictionary), dict_(std::make_shared<DictionaryType>(std::move(d))) {}

const Value& Value::null() {
    static const Value n;
    return n;
}

bool Value::asBool() const {
    switch (type_) {
        case Type::Bool: return bool_;
        case Type::Number: return double_ != 0;
        // The comparison is by exact text, so "0.0" and "no" count as true.
        case Type::String: return !(string_.empty() || string_ == "0" || string_ == "false");
        default: return false;
    }
}

int64_t Value::asInt64() const {
    switch (type_) {
        case Type::Bool: return bool_ ? 1 : 0;
        case Type::Number: return int_;
        case Type::String: {
            const char* s = string_.c_str();
            char* end = nullptr;
            // Parsing stops at the first character that is not part of an integer. For "1e3" it
            // yields 1 and stops at the e, so strtod reads the whole text as 1000; "abc" yields 0,
            // and digits beyond the range clamp to the int64 limits.
            long long v = std::strtoll(s, &end, 10);
            // "12.7" reads as 12; "1e3" falls back to the double reading.
            if (end && (*end == 'e' || *end == 'E')) return truncateToInt64(std::strtod(s, nullptr));
            return v;
        }
        default: return 0;
    }
}

int Value::asInt() const {
    int64_t v = asInt64();
    // Clamps instead of wrapping: 3000000000 reads as 2147483647 where int has 32 bits.
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

double Value::asDouble() const {
    switch (type_) {
        case Type::Bool: return bool_ ? 1 : 0;
        case Type::Number: return double_;
        case Type::String: return std::strtod(string_.c_str(), nullptr);
        default: return 0;
    }
}

std::string Value::asString() const {
    switch (type_) {
        case Type::String: return string_;
        case Type::Bool: return bool_ ? "true" : "false";
        case Type::Number: {
            char buf[40];
            if (integral_) {
                // Printed from the integer view, because the double view rounds large values:
                // 9007199254740993 would come out as 9007199254740992.
                std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(int_));
            } else {
                // Seventeen digits identify any double but can look clumsy: 0.1 becomes
                // 0.10000000000000001. The loop then finds that "0.1" already reads back equal at
                // precision 1. This text stays when no shorter one matches, as with NaN, which
                // equals nothing.
                std::snprintf(buf, sizeof buf, "%.17g", double_);
                // Prefer the shortest text that reads back to the same double.
                for (int precision = 1; precision < 17; ++precision) {
                    char shorter[40];
                    std::snprintf(shorter, sizeof shorter, "%.*g", precision, double_);
                    if (std::strtod(shorter, nullptr) == double_) {
                        std::snprintf(buf, sizeof buf, "%s", shorter);
                        break;
                    }
                }
            }
            return buf;
        }
        default: return "";
    }
}

const std::string& Value::stringRef() const {
    static const std::string empty;
    return type_ == Type::String ? string_ : empty;
}

size_t Value::size() const {
    if (type_ == Type::Array) return array_->size();
    if (type_ == Type::Dictionary) return dict_->size();
    return 0;
}

const Value& Value::operator[](const std::string& key) const {
    const Value* v = find(key);
    return v ? *v : null();
}

const Value& Value::operator[](size_t index) const {
    if (type_ != Type::Array || index >= array_->size()) return null();
    return (*array_)[index];
}

const Value& Value::operator[](int index) const {
    if (index < 0) return null();
    return (*this)[static_cast<size_t>(index)];
}

const Value* Value::find(const std::string& key) const {
    if (type_ != Type::Dictionary) return nullptr;
    auto it = dict_->find(key);
    // Points into the shared dictionary, so it dangles once the member is erased or the last Value
    // holding that dictionary goes away.
    return it == dict_->end() ? nullptr : &it->second;
}

const Value::ArrayType& Value::arrayItems() const {
    return type_ == Type::Array ? *array_ : emptyArray();
}

const Value::DictionaryType& Value::dictionaryItems() const {
    return type_ == Type::Dictionary ? *dict_ : emptyDictionary();
}

Value::ArrayType& Value::mutableArray() {
    // Replacing the value detaches only this one from what it held. If it already is an array, the
    // reference is to the shared storage, so an edit shows in every Value that shares it;
    // mutableDictionary() and erase() act the same way.
    if (type_ != Type::Array) *this = makeArray();
    return *array_;
}

Value::DictionaryType& Value::mutableDictionary() {
    if (type_ != Type::Dictionary) *this = makeDictionary();
    return *dict_;
}

bool Value::erase(const std::string& key) {
    if (type_ != Type::Dictionary) return false;
    return dict_->erase(key) > 0;
}

bool Value::operator==(const Value& o) const {
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::Null: return true;
        case Type::Bool: return bool_ == o.bool_;
        // Both views must match, so 9007199254740993 and 9007199254740992 differ although their
        // doubles are equal. The integral flag is left out, so 3 equals 3.0.
        case Type::Number: return double_ == o.double_ && int_ == o.int_;
        case Type::String: return string_ == o.string_;
        // Values sharing one array are equal without a walk, even if it holds a NaN; otherwise
        // elements are compared recursively.
        case Type::Array: return array_ == o.array_ || *array_ == *o.array_;
        case Type::Dictionary: return dict_ == o.dict_ || *dict_ == *o.dict_;
    }
    return false;
}

}  // namespace eng
