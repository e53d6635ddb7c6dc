#include "app/CommandLine.hpp"

#include <gtest/gtest.h>

namespace pv {
namespace {

TEST(CommandLine, ReadsEveryOption) {
    auto r = ParseCommandLine({"--headless", "--seconds", "5", "--data-dir", "/tmp/x", "--seed", "42", "--step", "0.1"});
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_DOUBLE_EQ(*r.options.seconds, 5.0);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_EQ(*r.options.seed, 42u);
    EXPECT_DOUBLE_EQ(r.options.step, 0.1);
}

TEST(CommandLine, RejectsUnknownAndMalformedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    const Case cases[] = {
        {{"--fly"}, "unknown option '--fly'"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "abc"}, "not 'abc'"},
        {{"--seconds", "-3"}, "at least 0"},
        {{"--seconds", "inf"}, "not 'inf'"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed", "12x"}, "not '12x'"},
        {{"--step", "0"}, "above 0"},
        {{"--data-dir", ""}, "needs a folder"},
    };
    for (const auto& c : cases) {
        auto r = ParseCommandLine(c.args);
        EXPECT_FALSE(r.Ok());
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
}

}  // namespace
}  // namespace pv
