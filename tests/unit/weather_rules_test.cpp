/*
 * Tests the rules for the weather broadcast table. Typed frequencies are checked, snapped and
 * committed into an entry, and each row is shown in the chosen language. The current channel is
 * kept on an entry in use, and each setting is mapped to its list of choices and its stored field.
 * TV_CH_CheckFre cleans the typed text, CommitWeatherFrequency stores it, and ShowWeatherRow
 * formats it back out.
 */
#include <gtest/gtest.h>

#include "core/editing/weather/weather_rules.h"
#include "core/model/radio_settings.h"

namespace rv38 {
namespace {

TEST(WeatherRules, FrequencyCheckAndRaster) {
    struct Case {
        const char* typed;
        const char* checked;
        const char* shown;
    };
    // Values are clamped to 136–174 and snapped to the channel raster: 162.553 becomes 162.55,
    // while 162.55625 is kept. Text that is not one number comes back empty, and an empty result
    // is shown as an empty frequency.
    const Case cases[] = {
        {"162.55", "162.55", "162.55000"},
        {"162.553", "162.55", "162.55000"},
        {"162.55625", "162.55625", "162.55625"},
        {"162.5525", "162.55", "162.55000"},
        {"100", "136", "136.00000"},
        {"200", "174", "174.00000"},
        {"174.003", "174", "174.00000"},
        {"136", "136", "136.00000"},
        {"162.4", "162.4", "162.40000"},
        {"162.40625", "162.40625", "162.40625"},
        {"", "", ""},
        {"abc", "", ""},
        {"1..2", "", ""},
        {"162.5.5", "", ""},
    };
    for (const auto& c : cases) {
        const std::string checked = TV_CH_CheckFre(c.typed);
        EXPECT_EQ(checked, c.checked) << c.typed;
        BroadcastCh entry;
        // Used is set first so the row's frequency is shown.
        entry.Used = 1;
        CommitWeatherFrequency(entry, checked);
        EXPECT_EQ(ShowWeatherRow(entry, 1).frequency, c.shown) << c.typed;
    }
    EXPECT_DOUBLE_EQ(TV_CH_Step(162.5525), 162.55);
    EXPECT_DOUBLE_EQ(TV_CH_Step(162.55625), 162.55625);
}

TEST(WeatherRules, EnteringAndClearingAFrequency) {
    RadioSettings s;
    BroadcastCh& e = s.Broadcast[6];
    e.Flag12 = 1;
    e.Bandwidth = 0;
    e.ScanAdd = 1;
    // Committing a frequency marks the entry used, clears Flag12 and sets Bandwidth to 1. ScanAdd
    // is left as it was.
    CommitWeatherFrequency(e, TV_CH_CheckFre("162.475"));
    EXPECT_EQ(e.Used, 1);
    EXPECT_EQ(e.Flag12, 0);
    EXPECT_EQ(e.Bandwidth, 1) << "a new frequency is wide";
    EXPECT_DOUBLE_EQ(e.Freq, 162.475);
    const WeatherRow row = ShowWeatherRow(e, 1);
    EXPECT_EQ(row.bandwidth, "Wide");
    EXPECT_EQ(row.scan, "Add");
    // The list holds the numbers of entries whose Used is exactly 1, in ascending order.
    EXPECT_EQ(CurrentChannelList(s), std::vector<std::string>{"6"});

    // Row 41 (the VFO) is edited like the others but never listed.
    CommitWeatherFrequency(s.Broadcast[41], TV_CH_CheckFre("162.4"));
    CommitWeatherFrequency(s.Broadcast[2], TV_CH_CheckFre("162.5"));
    EXPECT_EQ(CurrentChannelList(s), (std::vector<std::string>{"2", "6"}));

    // Empty text only sets Used to 0. Freq keeps its old value but is no longer shown.
    CommitWeatherFrequency(e, TV_CH_CheckFre(""));
    EXPECT_EQ(e.Used, 0);
    EXPECT_DOUBLE_EQ(e.Freq, 162.475) << "the other fields keep their values";
    EXPECT_EQ(ShowWeatherRow(e, 1).frequency, "");
    EXPECT_EQ(CurrentChannelList(s), std::vector<std::string>{"2"});

    e.Used = 2;  // only 1 counts as used
    EXPECT_EQ(CurrentChannelList(s), std::vector<std::string>{"2"});
    // Columns 2, 3 and 4 set Flag12, Bandwidth and ScanAdd. Language 2 shows the Chinese labels
    // and language 1 the English ones.
    CommitWeatherColumn(s.Broadcast[2], 3, 0);
    CommitWeatherColumn(s.Broadcast[2], 4, 0);
    CommitWeatherColumn(s.Broadcast[2], 2, 1);
    EXPECT_EQ(ShowWeatherRow(s.Broadcast[2], 2).bandwidth, "窄带");
    EXPECT_EQ(ShowWeatherRow(s.Broadcast[2], 2).scan, "删除");
    EXPECT_EQ(s.Broadcast[2].Flag12, 1);
    s.Broadcast[2].Bandwidth = 7;  // a value outside the list shows its first entry
    EXPECT_EQ(ShowWeatherRow(s.Broadcast[2], 1).bandwidth, "Narrow");
}

// The current channel is one in use whenever there is one: the first in use takes its place
// when it loses its frequency, and when entries come into use while it is not in use.
TEST(WeatherRules, TheCurrentChannelFollowsTheEntriesInUse) {
    RadioSettings s;  // an empty list, entry 1 current
    // WxChannel is zero-based: entry 9 is stored as 8.
    auto commit = [&](int entry, const char* text) { CommitWeatherFrequency(s, entry, TV_CH_CheckFre(text)); };
    commit(41, "162.4");
    EXPECT_EQ(s.Options.WxChannel, 0) << "the VFO entry is never current";
    commit(9, "162.55");
    EXPECT_EQ(s.Options.WxChannel, 8);
    commit(4, "162.4");
    EXPECT_EQ(s.Options.WxChannel, 8) << "the current entry is in use: it stays";
    commit(12, "");
    EXPECT_EQ(s.Options.WxChannel, 8) << "clearing an unused entry changes nothing";
    commit(9, "");
    EXPECT_EQ(s.Options.WxChannel, 3);
    commit(4, "");
    EXPECT_EQ(s.Options.WxChannel, 3) << "none in use: it stays";
    s.Options.WxChannel = 77;  // out of range, as a file may hold it
    // A stored 77 is treated as not in use, so the newly used entry 20 becomes current, stored as
    // 19.
    commit(20, "162.5");
    EXPECT_EQ(s.Options.WxChannel, 19);
}

TEST(WeatherRules, SettingListsAndFields) {
    RadioSettings s;
    // The language argument picks the list: 1 gives English and 2 gives Chinese.
    EXPECT_EQ(WeatherSettingEntries(WeatherSetting::Alert, 2), (std::vector<std::string>{"关", "开"}));
    EXPECT_EQ(WeatherSettingEntries(WeatherSetting::Display, 2), (std::vector<std::string>{"FRQ", "CH"}));
    EXPECT_EQ(WeatherSettingEntries(WeatherSetting::Sql, 1).size(), 10u);
    EXPECT_EQ(WeatherSettingEntries(WeatherSetting::Sql, 2).front(), "Off");
    // WeatherSettingField returns a reference into the settings: Sql maps to WxSql and Vfo to
    // Options.WxVfo.
    WeatherSettingField(s, WeatherSetting::Sql) = 4;
    WeatherSettingField(s, WeatherSetting::Vfo) = 1;
    EXPECT_EQ(s.WxSql, 4);
    EXPECT_EQ(s.Options.WxVfo, 1);
}

}  // namespace
}  // namespace rv38
