/*
 * Turns a map of typed values into JSON text and back. Serialize walks the sorted map and hands
 * each value to AppendValue, which picks the text form by the type held. Parse checks limits and
 * syntax through JsonReader, then the version, then has ReadEntry turn each entry into a value.
 * The type names written by TypeName are the ones ReadEntry compares against, so the two must
 * change together. Parse gathers into a separate store and moves it to the caller only once every
 * entry has been accepted.
 */
#include "engine/KeyValueFile.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

namespace pv {
namespace {

using nlohmann::json;

// Length of the valid UTF-8 sequence starting at text[i], or 0.
size_t Utf8Length(std::string_view text, size_t i) {
    // Plain char may be signed, and a negative byte would fail the range tests below.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // Leads below 0xC2 are ASCII, continuation bytes or the two that could only start overlong
    // forms. The lead alone gives the length: 0xE2 falls below 0xF0, so 3 bytes, which must all
    // lie inside the text.
    size_t length = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    // Overlong forms, UTF-16 surrogates and code points past U+10FFFF.
    const unsigned char second = byte(i + 1);
    // The second byte decides these cases: ED A0 80 would be the surrogate U+D800, and since 0xA0
    // is above 0x9F it is refused.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

// A JSON string literal; bytes that are not UTF-8 become U+FFFD.
void AppendString(std::string& out, std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < text.size();) {
        // Plain runs, the whole of every key the game writes, go in one append.
        size_t plain = i;
        // Stops at whatever needs an escape or a UTF-8 check; a stop at the very first byte leaves
        // the run empty and falls through to the code below.
        while (plain < text.size()) {
            const auto p = static_cast<unsigned char>(text[plain]);
            if (p < 0x20 || p >= 0x80 || p == '"' || p == '\\') break;
            ++plain;
        }
        if (plain > i) {
            out.append(text.data() + i, plain - i);
            i = plain;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            size_t length = Utf8Length(text, i);
            if (length == 0) {
                // Only one byte is skipped, so that a valid character right after the bad byte is
                // still found. A text cut off after E2 82 gives two replacements.
                out += "\\ufffd";
                ++i;
            } else {
                out.append(text, i, length);
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:  // the other control characters
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 15];
        }
        ++i;
    }
    out += '"';
}

void AppendDouble(std::string& out, double value) {
    if (std::isnan(value)) {
        out += "\"nan\"";
    } else if (std::isinf(value)) {
        out += value > 0 ? "\"inf\"" : "\"-inf\"";
    } else {
        out += json(value).dump();
    }
}

// Visitor for std::visit with one overload for each alternative of Value, so a new alternative
// needs its own overload here as well as a place in ValueType, TypeName and ReadEntry.
struct AppendValue {
    std::string& out;
    void operator()(bool v) const { out += v ? "true" : "false"; }
    void operator()(int32_t v) const { out += std::to_string(v); }
    void operator()(int64_t v) const { out += std::to_string(v); }
    void operator()(double v) const { AppendDouble(out, v); }
    void operator()(const DateTime& v) const { AppendString(out, v.ToIso()); }
    void operator()(const KeyValueFile::Enum& v) const { AppendString(out, v.name); }
    void operator()(const std::vector<std::string>& v) const {
        out += '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += ',';
            AppendString(out, v[i]);
        }
        out += ']';
    }
    void operator()(const std::string& v) const { AppendString(out, v); }
};

// An integer member that fits [lo, hi]; floats and out-of-range numbers are refused.
template <class Int>
bool ReadInteger(const json& value, Int& out) {
    // The library keeps non-negative whole numbers as unsigned, so they are compared as such
    // first; read as int64_t, a number past its maximum would wrap. For int32, 3000000000 exceeds
    // 2147483647 and is refused.
    if (value.is_number_unsigned()) {
        auto v = value.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<Int>::max())) return false;
        out = static_cast<Int>(v);
        return true;
    }
    // A number written as 3.0 is a float to the library and is refused here.
    if (!value.is_number_integer()) return false;
    auto v = value.get<int64_t>();
    if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) return false;
    out = static_cast<Int>(v);
    return true;
}

bool ReadDouble(const json& value, double& out) {
    if (value.is_number()) {
        out = value.get<double>();
        return true;
    }
    if (!value.is_string()) return false;
    const auto& text = value.get_ref<const std::string&>();
    if (text == "inf")
        out = std::numeric_limits<double>::infinity();
    else if (text == "-inf")
        out = -std::numeric_limits<double>::infinity();
    else if (text == "nan")
        out = std::numeric_limits<double>::quiet_NaN();
    else
        return false;
    return true;
}

// Why the entry does not fit, or empty when it does (then `out` holds it).
std::string ReadEntry(const json& entry, KeyValueFile::Value& out) {
    // Each refusal is the end of a sentence that Parse begins with the key; `out` is assigned only
    // after the value has passed.
    if (!entry.is_object()) return "is not an object";
    auto typeIt = entry.find("type");
    if (typeIt == entry.end() || !typeIt->is_string()) return "has no \"type\" text";
    auto valueIt = entry.find("value");
    if (valueIt == entry.end()) return "has no \"value\"";
    const std::string& type = typeIt->get_ref<const std::string&>();
    const json& value = *valueIt;
    if (type == "bool") {
        if (!value.is_boolean()) return "bool value is not true or false";
        out = value.get<bool>();
    } else if (type == "int32") {
        int32_t v = 0;
        if (!ReadInteger(value, v)) return "int32 value is not a whole number in range";
        out = v;
    } else if (type == "int64") {
        int64_t v = 0;
        if (!ReadInteger(value, v)) return "int64 value is not a whole number in range";
        out = v;
    } else if (type == "double") {
        double v = 0;
        if (!ReadDouble(value, v)) return "double value is not a number, \"inf\", \"-inf\" or \"nan\"";
        out = v;
    } else if (type == "datetime") {
        std::optional<DateTime> v;
        // A value that is not text leaves `v` empty, so it ends in the same refusal as text that
        // ParseIso cannot read.
        if (value.is_string()) v = DateTime::ParseIso(value.get_ref<const std::string&>());
        if (!v) return "datetime value is not ISO 8601 local time text";
        out = *v;
    } else if (type == "enum") {
        auto enumIt = entry.find("enum");
        if (enumIt == entry.end() || !enumIt->is_string() || enumIt->get_ref<const std::string&>().empty())
            return "enum has no \"enum\" type name";
        if (!value.is_string() || value.get_ref<const std::string&>().empty())
            return "enum value is not a name";
        out = KeyValueFile::Enum{enumIt->get<std::string>(), value.get<std::string>()};
    } else if (type == "strings") {
        if (!value.is_array()) return "strings value is not an array";
        std::vector<std::string> list;
        list.reserve(value.size());
        for (const auto& item : value) {
            if (!item.is_string()) return "strings value holds a non-text item";
            list.push_back(item.get<std::string>());
        }
        out = std::move(list);
    } else if (type == "string") {
        if (!value.is_string()) return "string value is not text";
        out = value.get<std::string>();
    } else {
        return "has unknown type \"" + type + "\"";
    }
    return {};
}

}  // namespace

// These names are part of the file format: renaming one makes ReadEntry refuse the files already
// written.
const char* KeyValueFile::TypeName(ValueType type) {
    switch (type) {
        case ValueType::Bool:
            return "bool";
        case ValueType::Int32:
            return "int32";
        case ValueType::Int64:
            return "int64";
        case ValueType::Double:
            return "double";
        case ValueType::DateTime:
            return "datetime";
        case ValueType::Enum:
            return "enum";
        case ValueType::StringList:
            return "strings";
        case ValueType::String:
            return "string";
    }
    return "?";
}

std::string KeyValueFile::Describe(const Value& value) {
    std::string out = TypeName(TypeOf(value));
    if (auto* e = std::get_if<Enum>(&value)) out += " " + e->type;
    return out;
}

const KeyValueFile::Value* KeyValueFile::Find(const std::string& key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

// Replaces the type along with the value: nothing holds a key to the type it had before. An
// existing entry is assigned in place, so a pointer from Find stays valid but then shows the new
// value.
void KeyValueFile::Set(const std::string& key, Value value) {
    auto it = _values.find(key);
    if (it == _values.end())
        _values.emplace(key, std::move(value));
    else
        it->second = std::move(value);
}

std::string KeyValueFile::Serialize() const {
    std::string out;
    out.reserve(64 + _values.size() * 80);
    out += "{\"version\":";
    out += std::to_string(kVersion);
    out += ",\"values\":{";
    bool first = true;
    for (const auto& [key, value] : _values) {
        out += first ? "\n" : ",\n";
        first = false;
        AppendString(out, key);
        out += ":{\"type\":\"";
        out += TypeName(TypeOf(value));
        out += '"';
        // An enum needs two names: its type goes in a member of its own and the value holds the
        // enumerator's name, which ReadEntry puts together again.
        if (auto* e = std::get_if<Enum>(&value)) {
            out += ",\"enum\":";
            AppendString(out, e->type);
        }
        out += ",\"value\":";
        std::visit(AppendValue{out}, value);
        out += '}';
    }
    // With no entries no line was opened, so the braces close on the same line.
    out += first ? "}}\n" : "\n}}\n";
    return out;
}

std::string KeyValueFile::ValueText(const Value& value) {
    std::string out;
    std::visit(AppendValue{out}, value);
    return out;
}

std::vector<KeyValueFile::Repair> KeyValueFile::RepairValues(const Checker& check) {
    std::vector<Repair> repairs;
    for (auto& [key, value] : _values) {
        // The check sees the old value. The replacement is stored before the report is made, so
        // the text in Repair shows what is now held.
        if (auto mended = check(key, value)) {
            value = std::move(mended->first);
            repairs.push_back(Repair{key, std::move(mended->second), ValueText(value)});
        }
    }
    return repairs;
}

bool KeyValueFile::Parse(std::string_view text, KeyValueFile& out, std::string& error) {
    json document;
    if (!JsonReader::Parse(text, kLimits, document, error)) {
        if (text.empty()) error = "the file is empty";
        return false;
    }
    if (!document.is_object()) {
        error = "the document is not a JSON object";
        return false;
    }
    // The version is settled before any entry is read, so a file of another version is refused for
    // that and not for a type unknown here.
    auto version = document.find("version");
    int64_t versionNumber = 0;
    if (version == document.end() || !ReadInteger(*version, versionNumber)) {
        error = "no whole-number \"version\"";
        return false;
    }
    if (versionNumber != kVersion) {
        error = "unsupported version " + std::to_string(versionNumber);
        return false;
    }
    auto values = document.find("values");
    if (values == document.end() || !values->is_object()) {
        error = "no \"values\" object";
        return false;
    }
    KeyValueFile read;
    for (const auto& [key, entry] : values->items()) {
        Value value;
        std::string why = ReadEntry(entry, value);
        if (!why.empty()) {
            error = "key \"" + key + "\" " + why;
            return false;
        }
        // The library's object yields its keys in sorted order, as the map does, so the end is the
        // right hint and each insert avoids a search.
        read._values.emplace_hint(read._values.end(), key, std::move(value));
    }
    out = std::move(read);
    return true;
}

}  // namespace pv
