/*
 * Checks that a KeyValueFile written with Serialize and read back with Parse keeps its keys, types
 * and values, and pins the exact layout of the text. RoundTrip makes the trip for several tests,
 * and SameBits compares doubles where == is too lenient. The later tests hand Parse literal text:
 * valid but laid out differently, or damaged, in which case it must return false, give the reason
 * in `error` and leave the target as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/KeyValueFile.hpp"

namespace pv {
namespace {

using Value = KeyValueFile::Value;

// Uses EXPECT_TRUE because gtest's ASSERT macros return without a value and so do not compile in a
// function that returns one. After a failed parse the caller carries on with whatever `read`
// holds.
KeyValueFile RoundTrip(const KeyValueFile& file) {
    KeyValueFile read;
    std::string error;
    EXPECT_TRUE(KeyValueFile::Parse(file.Serialize(), read, error)) << error << "\n" << file.Serialize();
    return read;
}

// Tells -0.0 from 0.0, which == treats as equal.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(KeyValueFile, EveryTypeRoundTripsExactly) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        Value value;
    };
    // The values sit at the edges of their types or are easily changed by text: 10.0 could come
    // back as an integer, 0.1 and 1/3 need enough digits to restore the same bits, and an infinity
    // has no JSON number.
    const Case cases[] = {
        {"bool false", false},
        {"bool true", true},
        {"int32 min", std::numeric_limits<int32_t>::min()},
        {"int32 max", std::numeric_limits<int32_t>::max()},
        {"int64 min", std::numeric_limits<int64_t>::min()},
        {"int64 max", std::numeric_limits<int64_t>::max()},
        {"double tenth", 0.1},
        {"double integral", 10.0},
        {"double negative zero", -0.0},
        {"double largest", 1.7976931348623157e308},
        {"double smallest subnormal", 5e-324},
        {"double third", 1.0 / 3.0},
        {"double infinity", inf},
        {"double minus infinity", -inf},
        {"datetime with micros", DateTime::FromCivil({2026, 12, 23, 10, 5, 0, 250001})},
        {"datetime min", DateTime::MinValue()},
        {"datetime max", DateTime::MaxValue()},
        {"enum", KeyValueFile::Enum{"UpgradeMethod", "Max"}},
        {"empty list", std::vector<std::string>{}},
        {"list", std::vector<std::string>{"Sparrow", "", "quote\" back\\slash", "tab\tline\n", "ünï"}},
        {"empty string", std::string()},
        {"string", std::string("control \x01 and \"quotes\"")},
    };
    KeyValueFile file;
    for (const auto& c : cases) file.Set(c.name, c.value);
    KeyValueFile read = RoundTrip(file);
    // The names in the table are distinct, so equal sizes mean that no entry was lost or added.
    ASSERT_EQ(read.Size(), file.Size());
    for (const auto& c : cases) {
        const Value* got = read.Find(c.name);
        ASSERT_NE(got, nullptr) << c.name;
        // The variant index is the stored type, so an int32 that came back as an int64 fails here
        // even if the number is the same. It must be an ASSERT: std::get<double> below would throw
        // on another type.
        ASSERT_EQ(got->index(), c.value.index()) << c.name;
        if (auto* d = std::get_if<double>(&c.value))
            EXPECT_TRUE(SameBits(std::get<double>(*got), *d)) << c.name << ": " << std::get<double>(*got);
        else
            EXPECT_EQ(*got, c.value) << c.name;
    }
}

TEST(KeyValueFile, NanIsWrittenAsTextAndReadBack) {
    KeyValueFile file;
    file.Set("x", std::numeric_limits<double>::quiet_NaN());
    EXPECT_NE(file.Serialize().find(R"("x":{"type":"double","value":"nan"})"), std::string::npos);
    // NaN is unequal to itself, hence isnan. The temporary file lives until the end of the full
    // expression, so the pointer from Find is still valid when it is read.
    EXPECT_TRUE(std::isnan(std::get<double>(*RoundTrip(file).Find("x"))));
}

TEST(KeyValueFile, BytesThatAreNotUtf8StillGiveAReadableFile) {
    KeyValueFile file;
    // The literal is split because a hex escape takes in every hex digit that follows: "\xffb"
    // would be read as one escape.
    file.Set("bad\xff key", std::string("a\xff"
                                        "b"));
    // In order: an encoded surrogate, an overlong form, a valid three-byte character, and the same
    // character without its last byte.
    file.Set("list", std::vector<std::string>{"\xed\xa0\x80", "\xc0\xaf", "ok \xe2\x82\xac", "cut \xe2\x82"});
    KeyValueFile read = RoundTrip(file);
    // U+FFFD in UTF-8. Each invalid byte is replaced by one of these, so the list items below get
    // three, two, none and two. Keys are treated the same way, so the lookup has to use the
    // replaced key.
    const std::string replacement = "\xef\xbf\xbd";
    EXPECT_EQ(std::get<std::string>(*read.Find("bad" + replacement + " key")), "a" + replacement + "b");
    EXPECT_EQ(std::get<std::vector<std::string>>(*read.Find("list")),
              (std::vector<std::string>{replacement + replacement + replacement, replacement + replacement,
                                        "ok \xe2\x82\xac", "cut " + replacement + replacement}));
}

TEST(KeyValueFile, TextIsSortedOneKeyPerLineWhateverTheInsertionOrder) {
    KeyValueFile a, b;
    a.Set("session", int64_t{3});
    a.Set("L_0current_rank", int32_t{2});
    a.Set("nests_upgrade_method", KeyValueFile::Enum{"UpgradeMethod", "One"});
    b.Set("nests_upgrade_method", KeyValueFile::Enum{"UpgradeMethod", "One"});
    b.Set("session", int64_t{3});
    b.Set("L_0current_rank", int32_t{2});
    // Keys sort by character code, which puts the capital L before the lower-case n and s.
    EXPECT_EQ(a.Serialize(),
              "{\"version\":1,\"values\":{\n"
              "\"L_0current_rank\":{\"type\":\"int32\",\"value\":2},\n"
              "\"nests_upgrade_method\":{\"type\":\"enum\",\"enum\":\"UpgradeMethod\",\"value\":\"One\"},\n"
              "\"session\":{\"type\":\"int64\",\"value\":3}\n"
              "}}\n");
    EXPECT_EQ(a.Serialize(), b.Serialize());
    EXPECT_EQ(KeyValueFile().Serialize(), "{\"version\":1,\"values\":{}}\n");
}

TEST(KeyValueFile, AcceptsHandEditedText) {
    KeyValueFile read;
    std::string error;
    // Differs from the written form in spacing and member order, with "value" before "type" and
    // "version" last. The 10 has no decimal point, yet "type" makes it a double, and the datetime
    // has no fraction.
    ASSERT_TRUE(KeyValueFile::Parse(R"( {
        "values": { "coins": { "value": 10, "type": "double" },
                    "when": { "type": "datetime", "value": "2026-01-02 03:04:05" } },
        "version": 1 } )",
                                    read, error))
        << error;
    EXPECT_EQ(std::get<double>(*read.Find("coins")), 10.0);
    EXPECT_EQ(std::get<DateTime>(*read.Find("when")), DateTime::FromCivil(2026, 1, 2, 3, 4, 5));
}

TEST(KeyValueFile, RejectsDamagedTextAsAWholeAndSaysWhy) {
    // Wraps one entry in an otherwise valid document, so that only the entry can be the cause of
    // the failure.
    auto doc = [](const std::string& entry) { return R"({"version":1,"values":{"k":)" + entry + "}}"; };
    struct Case {
        std::string text;
        const char* reason;
    };
    // `reason` is a piece of the message, not the whole of it. The integers 2147483648 and
    // 9223372036854775808 are one above the int32 and int64 maximum, so they must be refused
    // rather than wrapped.
    const Case cases[] = {
        {"", "empty"},
        {R"({"version":1,"values":{"a":{"type":"int32","val)", "not valid JSON"},
        {"\x89PNG\r\n\x1a\n garbage", "not valid JSON"},
        {"[1,2]", "not a JSON object"},
        {R"({"values":{}})", "version"},
        {R"({"version":2,"values":{}})", "unsupported version 2"},
        {R"({"version":1,"values":[]})", "\"values\""},
        {doc("3"), "key \"k\" is not an object"},
        {doc(R"({"value":3})"), "\"type\""},
        {doc(R"({"type":"int32"})"), "\"value\""},
        {doc(R"({"type":"float","value":1})"), "unknown type \"float\""},
        {doc(R"({"type":"bool","value":1})"), "bool"},
        {doc(R"({"type":"int32","value":2147483648})"), "int32"},
        {doc(R"({"type":"int32","value":3.5})"), "int32"},
        {doc(R"({"type":"int64","value":"3"})"), "int64"},
        {doc(R"({"type":"int64","value":9223372036854775808})"), "int64"},
        {doc(R"({"type":"double","value":"infinity"})"), "double"},
        {doc(R"({"type":"double","value":null})"), "double"},
        {doc(R"({"type":"datetime","value":"yesterday"})"), "datetime"},
        {doc(R"({"type":"enum","value":"Max"})"), "enum"},
        {doc(R"({"type":"strings","value":["a",1]})"), "strings"},
        {doc(R"({"type":"string","value":["a"]})"), "string"},
    };
    for (const auto& c : cases) {
        KeyValueFile out;
        // An entry present beforehand shows that a failed Parse neither clears the target nor adds
        // to it.
        out.Set("kept", true);
        std::string error;
        EXPECT_FALSE(KeyValueFile::Parse(c.text, out, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(out.Size(), 1u) << c.text;
        EXPECT_TRUE(out.Has("kept")) << c.text;
    }
}

}  // namespace
}  // namespace pv
