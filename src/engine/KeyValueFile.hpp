#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/DateTime.hpp"
#include "engine/JsonReader.hpp"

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
    // Far above any real save (a full one is ~120 KB), far below what would hurt to read.
    static constexpr JsonReader::Limits kLimits{8u << 20, 16, 1000000};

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

    // The value as the file writes it: 3, 1.5, "nan", "2026-12-23T10:05:00", "Max".
    static std::string ValueText(const Value& value);

    // One value replaced by a check: the key, what was wrong, and the text of the value now held.
    struct Repair {
        std::string key;
        std::string problem;
        std::string now;
    };
    // The replacement for a value and why, or nothing when the value is fine.
    using Checker = std::function<std::optional<std::pair<Value, std::string>>(const std::string& key,
                                                                               const Value& value)>;
    // Runs the check over every value and replaces the ones it mends; what it did, in key order.
    std::vector<Repair> RepairValues(const Checker& check);

    // Reads a whole document. Any problem (bad JSON, unknown version or type, a value that does not fit
    // its type) rejects the whole text: `out` is left untouched and `error` says what was wrong.
    static bool Parse(std::string_view text, KeyValueFile& out, std::string& error);

    friend bool operator==(const KeyValueFile&, const KeyValueFile&) = default;

private:
    std::map<std::string, Value> _values;
};

}  // namespace pv
