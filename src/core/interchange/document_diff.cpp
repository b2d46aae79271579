#include "core/interchange/document_diff.h"

#include <charconv>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/app/app_context.h"
#include "core/base/dialogs.h"
#include "core/editing/channel/channel_conversions.h"
#include "core/editing/weather/weather_rules.h"
#include "core/files/document_fields.h"
#include "core/files/document_files.h"
#include "core/files/file_commands.h"

namespace rv38 {
namespace {

using Entry = std::pair<std::string, std::string>;  // name, shown value

constexpr std::string_view kBankNames[kBankCount] = {"HF", "HAM"};

// A stored text between quotes, without the blanks and NULs that pad it; quotes,
// backslashes and bytes outside printable ASCII are escaped, so every byte that counts
// shows and a line stays one line.
std::string QuotedText(std::string_view bytes) {
    const std::size_t end = bytes.find_last_not_of(std::string_view(" \0", 2));
    bytes = end == std::string_view::npos ? std::string_view{} : bytes.substr(0, end + 1);
    std::string out = "\"";
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c >= 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else {
            out += ch;
        }
    }
    out += '"';
    return out;
}

// A channel frequency as the grid shows it; a text that is no number, quoted.
template <std::size_t N>
std::string FrequencyText(const FixedText<N>& stored) {
    const std::string raw = stored.str();
    return StoredToFrequencyQuiet(raw).value_or(QuotedText(raw));
}

std::string NumberText(double v) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("?");
}

template <class T>
std::string ValueText(const T& v) {
    if constexpr (std::is_same_v<T, double>) {
        return NumberText(v);
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(static_cast<int64_t>(v));
    } else {
        return QuotedText(std::string_view(v.bytes.data(), v.bytes.size()));
    }
}

// "A".."VFO" for a group the bank has, the number for any other entry of a per-group array.
std::string GroupLabel(int bank, int group) {
    const auto names = GroupNames(bank);
    if (group >= 1 && group <= static_cast<int>(names.size())) return std::string(names[group - 1]);
    return std::to_string(group);
}

// Every compared settings field of one document as (name, shown value), in the walk's order.
// The weather table is left to its own comparison.
class SettingsTexts {
public:
    std::vector<Entry> out;

    template <class T>
    void field(const char* name, std::size_t, const T& v) {
        if (!ignored(name)) out.emplace_back(prefix_ + name, ValueText(v));
    }
    template <class A>
    void perBank(const char* name, std::size_t, const A& array) {
        if (ignored(name)) return;
        using Row = std::remove_cvref_t<decltype(array[0])>;
        for (int bank = 0; bank < kBankCount; ++bank) {
            for (int k = Row::first; k <= Row::last; ++k) {
                out.emplace_back(prefix_ + name + ' ' + std::string(kBankNames[bank]) + ' ' + GroupLabel(bank, k),
                                 ValueText(array[bank][k]));
            }
        }
    }
    template <class A>
    void array(const char* name, std::size_t, const A& array) {
        using Arr = std::remove_cvref_t<A>;
        for (int i = Arr::first; i <= Arr::last; ++i) {
            out.emplace_back(prefix_ + name + ' ' + std::to_string(i), ValueText(array[i]));
        }
    }
    template <class Fn>
    void object(const char* name, Fn&& fn) {
        scoped(prefix_ + name + '.', fn);
    }
    template <class Fn>
    void records(const char* name, int count, std::size_t first, std::size_t stride, Fn&& fn) {
        if (std::string_view(name) == "Broadcast") return;
        for (int i = 1; i <= count; ++i) {
            scoped(prefix_ + name + ' ' + std::to_string(i) + ' ',
                   [&] { fn(i, first + stride * static_cast<std::size_t>(i - 1)); });
        }
    }

private:
    // The fields that follow the windows, and the counts derived from the channels.
    bool ignored(std::string_view name) const {
        return prefix_.empty() &&
               (name == "DataVersion" || name == "WorkBand" || name == "CurrentPos" || name == "ChCount");
    }
    template <class Fn>
    void scoped(std::string prefix, Fn&& fn) {
        std::swap(prefix_, prefix);
        fn();
        std::swap(prefix_, prefix);
    }

    std::string prefix_;
};

std::vector<Entry> SettingsEntries(const RadioSettings& s) {
    SettingsTexts texts;
    VisitSettingsFields(texts, s);
    return std::move(texts.out);
}

// Every field of a programmed channel but Valid, as the channel window shows it: the
// frequencies as the grid, the mode as its text, the tones as the tone lists.
class ChannelTexts {
public:
    std::vector<Entry> out;

    template <class T>
    void field(const char* name, std::size_t, const T& v) {
        const std::string_view n(name);
        if (n != "Valid") out.emplace_back(name, shown(n, v));
    }

private:
    template <std::size_t N>
    static std::string shown(std::string_view, const FixedText<N>& v) {
        return FrequencyText(v);
    }
    static std::string shown(std::string_view name, int16_t v) {
        if (name == "Mode" && v >= 0 && v < kModeCount) return ModeText(v);
        if (name == "RxTone" || name == "TxTone") {
            std::string tone = ToneText(v);
            if (!tone.empty()) return tone;
        }
        return std::to_string(v);
    }
};

std::vector<Entry> ChannelEntries(const ChannelData& c) {
    ChannelTexts texts;
    VisitChannelFields(texts, c);
    return std::move(texts.out);
}

// Field by field; both lists come from the same walk, so they pair up by position.
void CompareEntries(const std::string& prefix, const std::vector<Entry>& a, const std::vector<Entry>& b,
                    std::vector<Difference>& out) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i].second != b[i].second) {
            out.push_back({Difference::Kind::Changed, prefix + a[i].first, a[i].second, b[i].second});
        }
    }
}

// Programmed (or used) on one side only: added or deleted, shown with its frequency.
void Presence(const std::string& what, bool inA, bool inB, const std::string& shownA, const std::string& shownB,
              std::vector<Difference>& out) {
    if (inA && !inB) out.push_back({Difference::Kind::Deleted, what, shownA, {}});
    if (!inA && inB) out.push_back({Difference::Kind::Added, what, {}, shownB});
}

void CompareChannels(const ChannelStore& a, const ChannelStore& b, std::vector<Difference>& out) {
    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int group = 1; group <= GroupCount(bank); ++group) {
            for (int slot = 1; slot <= GroupSize(bank, group); ++slot) {
                const ChannelData& ca = a(bank, group, slot);
                const ChannelData& cb = b(bank, group, slot);
                const bool inA = ca.Valid == 1;
                const bool inB = cb.Valid == 1;
                if (!inA && !inB) continue;
                const std::string what =
                    std::string(kBankNames[bank]) + ' ' + GroupLabel(bank, group) + ' ' + std::to_string(slot);
                if (inA && inB) {
                    CompareEntries(what + ' ', ChannelEntries(ca), ChannelEntries(cb), out);
                } else {
                    Presence(what, inA, inB, FrequencyText(ca.TxFreq), FrequencyText(cb.TxFreq), out);
                }
            }
        }
    }
}

void CompareWeather(const RadioSettings& a, const RadioSettings& b, std::vector<Difference>& out) {
    for (int i = 1; i <= kBroadcastEntries; ++i) {
        const BroadcastCh& wa = a.Broadcast[i];
        const BroadcastCh& wb = b.Broadcast[i];
        const bool inA = wa.Used == 1;
        const bool inB = wb.Used == 1;
        const std::string what = "Weather " + std::to_string(i);
        if (!(inA && inB)) {
            Presence(what, inA, inB, WeatherFrequencyText(wa.Freq), WeatherFrequencyText(wb.Freq), out);
            continue;
        }
        auto entries = [](const BroadcastCh& w) {
            return std::vector<Entry>{{"Freq", WeatherFrequencyText(w.Freq)},
                                      {"Flag12", ValueText(w.Flag12)},
                                      {"Bandwidth", ValueText(w.Bandwidth)},
                                      {"ScanAdd", ValueText(w.ScanAdd)}};
        };
        CompareEntries(what + ' ', entries(wa), entries(wb), out);
    }
}

// What the other document's context shows: the program's own dialogs, except that agreeing
// to hand over to another software version first offers to save the live document.
class OtherDocumentDialogs : public Dialogs {
public:
    OtherDocumentDialogs(AppContext& app, ShellHost& host) : app_(app), host_(host) {}

    Answer message(const MessageRequest& request) override {
        const Answer answer = app_.dialogs.message(request);
        if (request.id == Msg::IncompatibleVersion && answer == Answer::Yes && !QueryCloseMain(app_, host_)) {
            return Answer::No;
        }
        return answer;
    }
    std::optional<std::string> openFileName(const std::string& filter, const std::string& title) override {
        return app_.dialogs.openFileName(filter, title);
    }
    std::optional<std::string> saveFileName(const std::string& filter, const std::string& preset,
                                            const std::string& title) override {
        return app_.dialogs.saveFileName(filter, preset, title);
    }
    using Dialogs::message;

private:
    AppContext& app_;
    ShellHost& host_;
};

}  // namespace

std::vector<Difference> CompareDocuments(const Document& a, const Document& b) {
    std::vector<Difference> out;
    CompareChannels(a.Store, b.Store, out);
    CompareEntries({}, SettingsEntries(a.Settings), SettingsEntries(b.Settings), out);
    CompareWeather(a.Settings, b.Settings, out);
    return out;
}

std::string DifferenceLine(const Difference& d) {
    auto shown = [](const std::string& v) { return v.empty() ? std::string("\"\"") : v; };
    auto withValue = [](std::string line, const std::string& v) { return v.empty() ? line : line + ' ' + v; };
    switch (d.kind) {
        case Difference::Kind::Added: return withValue(d.what + " added", d.second);
        case Difference::Kind::Deleted: return withValue(d.what + " deleted", d.first);
        case Difference::Kind::Changed: break;
    }
    return d.what + ' ' + shown(d.first) + " -> " + shown(d.second);
}

std::optional<Document> OpenOtherDocument(AppContext& app, ShellHost& host, const std::string& path) {
    OtherDocumentDialogs dialogs(app, host);
    AppContext other(dialogs, app.paths);
    other.launcher = app.launcher;
    other.beforeHandOver = app.beforeHandOver;
    other.versions = app.versions;
    other.UiLanguage = app.UiLanguage;
    other.ShownLanguage = app.ShownLanguage;
    other.DefaultModelName = app.DefaultModelName;
    other.CurrentFileName = path;
    if (OpenDataFile(other) != OpenResult::Loaded) return std::nullopt;
    return std::move(other.Live);
}

}  // namespace rv38
