// The engine's container tree: null, bool, number, string, array and dictionary.
// Arrays and dictionaries are reference counted and shared: copying a Value that holds one shares it,
// so a holder of a section keeps one reference to it rather than a copy. Readers never throw: a missing
// member or a wrong type reads as 0, "" or an empty container.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Value {
public:
    enum class Type { Null, Bool, Number, String, Array, Dictionary };
    using ArrayType = std::vector<Value>;
    using DictionaryType = std::map<std::string, Value>;

    Value() = default;
    /// Scalars and strings; a null `const char*` makes "".
    Value(bool b) : type_(Type::Bool), bool_(b) {}
    Value(int i) : Value(static_cast<int64_t>(i)) {}
    Value(int64_t i) : type_(Type::Number), int_(i), double_(static_cast<double>(i)), integral_(true) {}
    Value(double d);
    Value(const char* s) : type_(Type::String), string_(s ? s : "") {}
    Value(std::string s) : type_(Type::String), string_(std::move(s)) {}
    Value(ArrayType a);
    Value(DictionaryType d);

    /// A fresh empty array or dictionary (not shared with any other Value).
    static Value makeArray() { return Value(ArrayType{}); }
    static Value makeDictionary() { return Value(DictionaryType{}); }
    /// The shared null that lookups answer for a missing member.
    static const Value& null();

    /// Type tests.
    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isNumber() const { return type_ == Type::Number; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isDictionary() const { return type_ == Type::Dictionary; }
    /// True for a number that came in without a fraction (it writes back as an integer).
    bool isIntegral() const { return type_ == Type::Number && integral_; }

    /// Numbers: non-zero. Strings: not empty, "0" or "false". Containers and null: false.
    bool asBool() const;
    /// The integer view: a double is truncated toward zero and clamped; a string is read by its leading number.
    int asInt() const;
    /// Like asInt() at 64 bits. asDouble(): the number as stored, a bool as 1 or 0, a string by its leading
    /// number, anything else 0.
    int64_t asInt64() const;
    double asDouble() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    /// Strings as they are; numbers and booleans as their text; everything else "".
    std::string asString() const;
    /// The string itself without a copy; a shared "" for other types.
    const std::string& stringRef() const;

    /// Number of elements of an array or members of a dictionary; 0 otherwise.
    size_t size() const;
    bool empty() const { return size() == 0; }

    /// Member lookup; the shared null when absent or when this is not a dictionary.
    const Value& operator[](const std::string& key) const;
    const Value& operator[](const char* key) const { return (*this)[std::string(key)]; }
    /// Element lookup; the shared null when out of range or when this is not an array.
    const Value& operator[](size_t index) const;
    const Value& operator[](int index) const;
    /// Member lookup that tells absence apart from a null member.
    const Value* find(const std::string& key) const;
    bool has(const std::string& key) const { return find(key) != nullptr; }

    /// Read-only views; empty for other types.
    const ArrayType& arrayItems() const;
    const DictionaryType& dictionaryItems() const;

    /// Mutable access. A null Value becomes an empty container first; other types are replaced.
    ArrayType& mutableArray();
    DictionaryType& mutableDictionary();
    /// set() and push() turn this into a dictionary or array first, as the mutable accessors do.
    void set(const std::string& key, Value v) { mutableDictionary()[key] = std::move(v); }
    void push(Value v) { mutableArray().push_back(std::move(v)); }
    /// Removes a dictionary member; false when absent or when this is not a dictionary.
    bool erase(const std::string& key);

    /// Structural equality (numbers compare by double view).
    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

private:
    Type type_ = Type::Null;
    bool bool_ = false;
    int64_t int_ = 0;
    double double_ = 0;
    bool integral_ = false;
    std::string string_;
    std::shared_ptr<ArrayType> array_;
    std::shared_ptr<DictionaryType> dict_;
};

}  // namespace eng
