// The balance simulator's command line, its first look at a balance file and its pacing milestones.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/BalanceCheck.hpp"
#include "app/HeadlessRun.hpp"
#include "app/PacingMilestones.hpp"
#include "app/SimulateOptions.hpp"

namespace pv {
namespace {

using nlohmann::json;

TEST(SimulateCommandLine, ReadsSeedsAsACountOrAList) {
    // A single number is a count and gives the seeds from 1 up to it.
    SimulateParse count = ParseSimulateCommandLine({"--seeds", "3", "--hours", "0.5", "--step", "0.05"});
    ASSERT_TRUE(count.Ok()) << count.error;
    EXPECT_EQ(count.options.seeds, (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(count.options.hours, 0.5);
    EXPECT_DOUBLE_EQ(count.options.step, 0.05);

    // The comma makes it a list, kept in the order given. Seed 0 is allowed here, while a lone 0
    // would be a count of nothing.
    SimulateParse list = ParseSimulateCommandLine({"--seeds", "7,0,12", "--compare", "a.json", "b.json"});
    ASSERT_TRUE(list.Ok()) << list.error;
    EXPECT_EQ(list.options.seeds, (std::vector<uint64_t>{7, 0, 12}));
    EXPECT_EQ(list.options.Balances(), (std::vector<std::string>{"a.json", "b.json"}));
    // Without a balance the shipped one plays, at the default step.
    SimulateParse plain = ParseSimulateCommandLine({});
    EXPECT_EQ(plain.options.Balances(), std::vector<std::string>{""});
    EXPECT_DOUBLE_EQ(plain.options.step, SimulateOptions::DefaultStep);
}

TEST(SimulateCommandLine, RefusesBadLinesWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string fragment;
    };
    // Zero hours lie inside the accepted range of 0 to 336 and so get a message of their own,
    // unlike -2. A bad seed is quoted together with its whole list, and a trailing comma counts as
    // an empty entry. --bot is an option of the game itself that this command does not take.
    const Case cases[] = {
        {{"--hours", "0"}, "--hours 0 plays nothing"},
        {{"--hours", "-2"}, "--hours needs a number of hours from 0 to 336, not '-2'"},
        {{"--hours", "many"}, "not 'many'"},
        {{"--seeds", "0"}, "--seeds 0 runs nothing"},
        {{"--seeds", "3,x"}, "not 'x' in '3,x'"},
        {{"--seeds", "3,3"}, "--seeds lists 3 twice"},
        {{"--seeds", "1,"}, "not '' in '1,'"},
        {{"--step", "0"}, "--step needs a number of seconds above 0 and at most 1"},
        {{"--player", "lazy"}, "--player needs active or casual, not 'lazy'"},
        {{"--ads", "sometimes"}, "--ads needs instant, unavailable, failing or placeholder, not 'sometimes'"},
        {{"--compare", "a.json"}, "--compare needs two balance files"},
        {{"--balance", "a.json", "--compare", "a.json", "b.json"}, "do not go together"},
        {{"--out"}, "--out needs a value"},
        {{"--bot"}, "unknown option '--bot'"},
    };
    for (const Case& c : cases) {
        SimulateParse r = ParseSimulateCommandLine(c.args);
        EXPECT_FALSE(r.Ok()) << c.args[0];
        // Only a fragment is compared, so the wording around it can change without breaking the
        // test.
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
}

TEST(CasualSessions, PlayEverySessionThatStartsInTheDay) {
    EXPECT_DOUBLE_EQ(CasualSessions::PlaySeconds(8), 3 * CasualSessions::SessionSeconds);  // at 0, 3 and 6 h
    // The third session starts at 6 hours and 0.02 hours are 72 s, so 300 - 228 seconds of it are
    // played.
    EXPECT_DOUBLE_EQ(CasualSessions::PlaySeconds(6.02), 3 * CasualSessions::SessionSeconds - 228);
    // A day that ends inside the first session cuts it short: 0.05 hours are 180 s.
    EXPECT_DOUBLE_EQ(CasualSessions::PlaySeconds(0.05), 180);
    EXPECT_DOUBLE_EQ(CasualSessions::PlaySeconds(0), 0);
}

TEST(BalanceCheck, NamesTheValueAndWhereItIs) {
    const std::string shipped =
        R"({"nests_max_level": 50, "receptions_params": "[]", "locations_prices": "[0, 1]"})";
    struct Case {
        std::string text;
        // False when the text gives no object of keys at all; true when it does, even if single
        // values in it are wrong.
        bool readable;
        std::string fragment;
    };
    const Case cases[] = {
        {"{\"nests_max_level\": 50,\n  \"receptions_params\": [}", false,
         "not valid JSON at line 2, column 25"},
        {"{\"nests_max_level\": 50,\n \"locations_prices\": 1e999}", false,
         "not valid JSON at line 2, column 22"},
        {"[1, 2]", false, "holds array, not an object of balance keys"},
        {R"({"receptions_params": "[{\"baseServiceProfit\": 0}]"})", true,
         "key receptions_params at /0/baseServiceProfit: a profit of 0 earns nothing"},
        {R"({"receptions_params": "[[{\"baseUpgradePrice\": -8}]]"})", true,
         "key receptions_params at /0/0/baseUpgradePrice: -8 is below 0"},
        {R"({"locations_prices": "[0, 1e300]"})", true,
         "key locations_prices at /1: a price of 1e+300 is out of"},
        {R"({"receptions_params": "[{\"a\": ]"})", true,
         "key receptions_params holds JSON text that does not parse at"},
        {R"({"nests_max_levle": 50})", true, "key nests_max_levle is not a balance key the game knows"},
        {R"({"nests_max_level": 50})", true, "key receptions_params is missing"},
    };
    for (const Case& c : cases) {
        const BalanceCheck check = BalanceCheck::Of("new.json", c.text, shipped);
        EXPECT_EQ(check.readable, c.readable) << c.text;
        std::string all;
        // One text can have several problems, since most cases here also lack other keys, so the
        // fragment is searched for in all of them together.
        for (const std::string& p : check.problems) all += p + "\n";
        EXPECT_NE(all.find(c.fragment), std::string::npos) << c.text << "\n" << all;
    }
    // The shipped file itself has nothing to say.
    EXPECT_TRUE(BalanceCheck::Of("rcDefault.json", shipped, shipped).problems.empty());
}

// One game's record, made by hand: rank 2 at 2.5 min, a manager at 4, location 2 bought at 100 with
// income 100 a minute before it, 50 then 400 after.
json Record(double minutes) {
    json samples = json::array();
    for (int m = 96; m <= 110; ++m) {
        // The sample at minute 100 still belongs to the old location. Income is 50 for minutes 101
        // to 103 and 400 from 104, where the mean of three minutes is (50 + 50 + 400) / 3 = 167
        // and passes the old 100.
        const bool moved = m > 100;
        samples.push_back(
            {{"minute", m}, {"income", moved ? (m < 104 ? 50 : 400) : 100}, {"location", moved ? 1 : 0}});
    }
    // Only the length differs between two records. Their events are the same, so a median over
    // them equals the value of each.
    return {{"minutes", minutes},
            {"samples", samples},
            {"rankUps",
             {{{"minute", 2.5}, {"location", 0}, {"rank", 2}},
              {{"minute", 8.5}, {"location", 0}, {"rank", 3}},
              {{"minute", 14.5}, {"location", 0}, {"rank", 4}}}},
            {"purchases",
             {{{"minute", 3}, {"kind", "hire_manager"}, {"target", -1}, {"location", 0}},
              {{"minute", 4}, {"kind", "hire_manager"}, {"target", 0}, {"location", 0}},
              {{"minute", 100}, {"kind", "buy_location"}, {"target", 1}, {"location", 0}}}}};
}

TEST(PacingMilestones, MeasuresEachKindOfEventAndJudgesItAgainstItsGoal) {
    const json pacing = json::parse(R"({"milestones": [
      {"id": "rank", "event": {"type": "rank", "location": 0, "rank": 2}, "withinMinutes": 3},
      {"id": "manager", "event": {"type": "purchase", "kind": "hire_manager", "stageOnly": true}, "withinMinutes": 3},
      {"id": "moved", "event": {"type": "purchase", "kind": "buy_location", "target": 1}, "withinMinutes": 240},
      {"id": "earns", "event": {"type": "outEarns", "location": 1}, "from": "moved", "withinMinutes": 45},
      {"id": "pace", "event": {"type": "rankPace", "location": 0, "fromMinute": 0, "toMinute": 30},
       "rangeMinutes": [5, 10]},
      {"id": "third", "event": {"type": "purchase", "kind": "buy_location", "target": 2}, "withinMinutes": 720}
    ]})");
    // The two lengths lie on either side of the 720 minute goal, while the events up to minute 104
    // are in both.
    const auto results = PacingMilestones::Evaluate(pacing, {Record(120), Record(800)});
    ASSERT_EQ(results.size(), 6u);
    EXPECT_EQ(*results[0].median, 2.5);
    EXPECT_EQ(results[0].status, "ok");
    // The pilot (target -1) is not a stage's manager.
    EXPECT_EQ(*results[1].median, 4);
    // The stage's manager comes at minute 4, past the goal of 3. Counting the purchase at minute 3
    // would have made it ok.
    EXPECT_EQ(results[1].status, "missed");
    // Counted from buying the location: the three-minute income first beats 100 at minute 104.
    EXPECT_EQ(*results[3].median, 4);
    // The rank-ups at 2.5, 8.5 and 14.5 are 6 minutes apart, inside the range of 5 to 10.
    EXPECT_EQ(results[4].status, "ok");
    EXPECT_EQ(*results[4].median, 6);
    // Not reached: open in a two-hour run, a miss in one past the goal.
    EXPECT_FALSE(results[5].median);
    // Neither record buys target 2. The 800 minute game has passed the goal and counts as missed;
    // the 120 minute game ended before it, so it is only not reached.
    EXPECT_EQ(results[5].status, "ok 0 of 2, missed 1, not reached 1");
}

}  // namespace
}  // namespace pv
