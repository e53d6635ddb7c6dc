#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/DateTime.hpp"

namespace pv {

// A typed key-value store held in memory and written back whole as one JSON document:
//   {"version":1,"values":{
//   "session":{"type":"int64","value":3},
//   ...
//   }}
// one key per line, keys sorted, so the same contents always give the same text.
class KeyValueFile {
public:
    // A value of an enumeration, kept by name so the file reads well and survives reordering.
    struct Enum {
        std::string type;  // e.g. "UpgradeMethod"
        std::string name;  // e.g. "Max"
        friend bool operator==(const Enum&, const Enum&) = default;
    };

    // The order of the alternatives is the order of ValueType.
    using Value =
        std::variant<bool, int32_t, int64_t, double, DateTime, Enum, std::vector<std::string>, std::string>;
    enum class ValueType { Bool, Int32, Int64, Double, DateTime, Enum, StringList, String };

    static constexpr int kVersion = 1;

    static ValueType TypeOf(const Value& value) { return static_cast<ValueType>(value.index()); }
    // The name written in the file: "bool", "int32", "int64", "double", "datetime", "enum", "strings",
    // "string".
    static const char* TypeName(ValueType type);
    // TypeName, plus the enumeration's own name for enums ("enum UpgradeMethod").
    static std::string Describe(const Value& value);

    bool Has(const std::string& key) const { return _values.count(key) > 0; }
    // nullptr when absent.
    const Value* Find(const std::string& key) const;
    void Set(const std::string& key, Value value);
    bool Remove(const std::string& key) { return _values.erase(key) > 0; }
    void Clear() { _values.clear(); }
    size_t Size() const { return _values.size(); }
    const std::map<std::string, Value>& Values() const { return _values; }

    // Doubles are written with the shortest text that reads back to the same bits; infinities and NaN,
    // which JSON cannot hold, are written as the strings "inf", "-inf" and "nan". Text that is not
    // valid UTF-8 is written with replacement characters.
    std::string Serialize() const;

    // Reads a whole document. Any problem (bad JSON, unknown version or type, a value that does not fit
    // its type) rejects the whole text: `out` is left untouched and `error` says what was wrong.
    static bool Parse(std::string_view text, KeyValueFile& out, std::string& error);

    friend bool operator==(const KeyValueFile&, const KeyValueFile&) = default;

private:
    std::map<std::string, Value> _values;
};

}  // namespace pv
