/*
 * Edits the weather-broadcast entries. A typed frequency is checked into 136..174 MHz on a 5 or
 * 6.25 kHz grid, committed into an entry and shown with five decimals. Committing also keeps the
 * current weather channel on an entry in use. Further helpers give the texts of each column and
 * setting, and map each setting to its stored field.
 */
#include "core/editing/weather/weather_rules.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "core/base/text_util.h"
#include "core/model/radio_settings.h"

namespace rv38 {

double TV_CH_Step(double f) {
    // Example: 162.4321 MHz gives c = 16243210. Then r = 210 and c is no multiple of 625, so it
    // falls to 162.43. For 162.40625, r = 125 but c = 25985 × 625, so the 6.25 kHz value is kept.
    const long long c = std::llround(f * 100000.0);  // units of 10 Hz
    const long long r = c % 500;
    if (r == 0) return f;
    if (c % 625 != 0) return static_cast<double>(c - r) / 100000.0;
    return f;
}

std::string TV_CH_CheckFre(std::string_view text) {
    const auto number = ParseNumber(text);
    if (!number) return {};
    double v = *number;
    // Clamped limits are returned without stepping. A non-number gives an empty text, which
    // CommitWeatherFrequency takes as clearing the entry.
    if (v < 136.0) v = 136.0;
    else if (v > 174.0) v = 174.0;
    else v = TV_CH_Step(v);
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

std::string WeatherFrequencyText(double f) {
    std::string text = FormatFixed(f, 5);
    const std::size_t point = text.find('.');
    const std::size_t integer = point == std::string::npos ? text.size() : point;
    // A value under 100 gets leading zeros up to three integer digits; a negative one is left as
    // it is.
    if (integer < 3 && !text.empty() && text.front() != '-') text.insert(0, 3 - integer, '0');
    return text;
}

void CommitWeatherFrequency(BroadcastCh& entry, std::string_view checkedText) {
    const auto value = ParseNumber(checkedText);
    // Only Used is cleared; the old frequency and column values stay in the entry.
    if (checkedText.empty() || !value) {
        entry.Used = 0;
        return;
    }
    entry.Used = 1;
    entry.Flag12 = 0;
    entry.Bandwidth = 1;
    entry.Freq = *value;
}

void CommitWeatherFrequency(RadioSettings& settings, int entry, std::string_view checkedText) {
    if (entry < 1 || entry > kBroadcastEntries) return;
    CommitWeatherFrequency(settings.Broadcast[entry], checkedText);
    int16_t& current = settings.Options.WxChannel;
    const int shown = current + 1;
    const bool currentInUse = shown >= 1 && shown <= kListedWeatherEntries && settings.Broadcast[shown].Used == 1;
    // The current channel lost its frequency, or an entry came into use while the current
    // one is not: the first channel in use takes its place, so the list never shows an
    // empty entry while one in use is there to show.
    const bool cameIntoUse = settings.Broadcast[entry].Used == 1 && entry <= kListedWeatherEntries;
    // WxChannel is 0-based. Example: WxChannel 2 (entry 3) and entry 3 is cleared. Then with
    // entries 1 and 5 in use, WxChannel becomes 0; with none in use it stays 2.
    if (currentInUse || (shown != entry && !cameIntoUse)) return;
    const std::vector<std::string> inUse = CurrentChannelList(settings);
    if (!inUse.empty()) current = static_cast<int16_t>(std::stoi(inUse.front()) - 1);
}

void CommitWeatherColumn(BroadcastCh& entry, int column, int position) {
    const auto value = static_cast<int16_t>(position);
    // Columns other than 2..4 are ignored, and the position is stored as it is.
    if (column == 2) entry.Flag12 = value;
    if (column == 3) entry.Bandwidth = value;
    if (column == 4) entry.ScanAdd = value;
}

WeatherRow ShowWeatherRow(const BroadcastCh& entry, int language) {
    if (entry.Used != 1) return {};
    auto pick = [&](int value, const std::vector<std::string>& list) {
        // A value other than 0 or 1 shows the first entry. Flag12 has no place in the shown row.
        return list[static_cast<std::size_t>(value == 0 || value == 1 ? value : 0)];
    };
    return {WeatherFrequencyText(entry.Freq), pick(entry.Bandwidth, WeatherColumnEntries(3, language)),
            pick(entry.ScanAdd, WeatherColumnEntries(4, language))};
}

std::vector<std::string> CurrentChannelList(const RadioSettings& settings) {
    std::vector<std::string> out;
    for (int i = 1; i <= kListedWeatherEntries; ++i) {
        if (settings.Broadcast[i].Used == 1) out.push_back(std::to_string(i));
    }
    return out;
}

std::vector<std::string> WeatherColumnEntries(int column, int language) {
    switch (column) {
        // kOptionsOnOff and kDelAdd are read at their entries 1 and 2, kNarrowWide at 0 and 1. A
        // column outside 2..4 has no entries.
        case 2: return {std::string(kOptionsOnOff.text(1, language)), std::string(kOptionsOnOff.text(2, language))};
        case 3: return {std::string(kNarrowWide[0][language]), std::string(kNarrowWide[1][language])};
        case 4: return {std::string(kDelAdd.text(1, language)), std::string(kDelAdd.text(2, language))};
        default: return {};
    }
}

std::vector<std::string> WeatherSettingEntries(WeatherSetting setting, int language) {
    switch (setting) {
        case WeatherSetting::Alert:
        case WeatherSetting::Scan:
        case WeatherSetting::Vfo: return WeatherColumnEntries(2, language);
        case WeatherSetting::Display: return {"FRQ", "CH"};
        case WeatherSetting::Sql: {
            std::vector<std::string> out = {"Off"};
            for (int i = 1; i <= 9; ++i) out.push_back(std::to_string(i));
            return out;
        }
    }
    return {};
}

const int16_t& WeatherSettingField(const RadioSettings& settings, WeatherSetting setting) {
    switch (setting) {
        case WeatherSetting::Alert: return settings.Options.WxAlert;
        case WeatherSetting::Scan: return settings.Options.WxScan;
        case WeatherSetting::Vfo: return settings.Options.WxVfo;
        case WeatherSetting::Display: return settings.Options.WxDisplay;
        case WeatherSetting::Sql: break;
    }
    // Sql, and any value outside the enum, maps to WxSql, which sits outside Options.
    return settings.WxSql;
}

int16_t& WeatherSettingField(RadioSettings& settings, WeatherSetting setting) {
    // The writable overload returns the very field the const one picks, so the two mappings cannot
    // drift apart.
    return const_cast<int16_t&>(WeatherSettingField(std::as_const(settings), setting));
}

}  // namespace rv38
