#pragma once
// The weather channel table (40 channels and the VFO entry) and the six weather settings.

#include <string>
#include <string_view>
#include <vector>

#include "core/base/label_tables.h"

namespace rv38 {

struct BroadcastCh;
struct RadioSettings;

// Snaps a frequency in MHz to the channel raster: a multiple of 5 kHz or of 6.25 kHz stays,
// anything else is cut down to the 5 kHz raster.
double TV_CH_Step(double f);
// A typed frequency checked: "" for a non-number (the entry is then cleared), otherwise the
// value clamped to 136..174 MHz and snapped, in its shortest decimal form ("162.55").
std::string TV_CH_CheckFre(std::string_view text);

// The frequency column's text of a used entry ("162.55000").
std::string WeatherFrequencyText(double f);

// A committed frequency: "" clears the entry (Used 0, the rest stays); a frequency sets
// Used 1, Flag12 0, Bandwidth 1 (wide) and the frequency.
void CommitWeatherFrequency(BroadcastCh& entry, std::string_view checkedText);
// The same for entry 1..41 of the table. Clearing the current weather channel, or bringing
// an entry into use while the current one is not in use, makes the first entry in use the
// current one (none in use: it stays).
void CommitWeatherFrequency(RadioSettings& settings, int entry, std::string_view checkedText);
// A committed choice in column 2 (Flag12), 3 (Bandwidth) or 4 (ScanAdd).
void CommitWeatherColumn(BroadcastCh& entry, int column, int position);

// What row r shows in columns 1, 3 and 4 (all empty for an unused entry).
struct WeatherRow {
    std::string frequency;
    std::string bandwidth;
    std::string scan;
};
WeatherRow ShowWeatherRow(const BroadcastCh& entry, int language);

// The numbers of the used entries 1..40, ascending (the VFO entry is never listed).
std::vector<std::string> CurrentChannelList(const RadioSettings& settings);

// The five other setting lists: entries and stored positions.
enum class WeatherSetting { Alert, Scan, Vfo, Display, Sql };
std::vector<std::string> WeatherSettingEntries(WeatherSetting setting, int language);
int16_t& WeatherSettingField(RadioSettings& settings, WeatherSetting setting);
const int16_t& WeatherSettingField(const RadioSettings& settings, WeatherSetting setting);

// Lists of the in-place editors of columns 2, 3 and 4.
std::vector<std::string> WeatherColumnEntries(int column, int language);

inline constexpr LabelTable kWeatherCaption{{"", "Weather Channel", "气象信道"}};
inline constexpr LabelTable kCurrentWeatherLabel{{"", "Current Weather Channel", "当前气象信道"}};
inline constexpr std::string_view kWeatherSettingLabels[5] = {"Alert", "Wx Scan State", "Wx Vfo", "WX Display",
                                                              "Wx Sql"};
inline constexpr LabelTable kWeatherChannelHeader{{"", "CH No.", "信道"}};
inline constexpr LabelTable kWeatherFrequencyHeader{{"", "Frequency", "频率"}};
inline constexpr LabelTable kWeatherBandwidthHeader{{"", "W/N", "带宽"}};
inline constexpr LabelTable kWeatherScanHeader{{"", "Scan", "扫描"}};
// The grid's name for screen readers; no label stands beside it.
inline constexpr LabelTable kWeatherGridName{{"", "Weather Channel List", "气象信道列表"}};
inline constexpr LabelTable kNarrowWide[2] = {{{"", "Narrow", "窄带"}}, {{"", "Wide", "宽带"}}};

}  // namespace rv38
