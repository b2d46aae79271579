#include "gui/monkey/invariants.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/app/app_context.h"
#include "core/base/dialogs.h"
#include "core/editing/channel/channel_conversions.h"
#include "core/editing/channel/channel_rules.h"
#include "core/editing/options/option_catalogue.h"
#include "core/editing/tones/tone_rules.h"
#include "core/editing/weather/weather_rules.h"
#include "core/files/data_file.h"
#include "core/files/document_fields.h"
#include "core/files/document_files.h"
#include "core/files/document_ranges.h"
#include "core/interchange/document_diff.h"
#include "core/model/tones.h"
#include "ui/editors/channel/frm_comm_ch_info.h"
#include "ui/editors/options/frm_opt_features.h"
#include "ui/editors/tones/frm_tone_tips.h"
#include "ui/editors/weather/frm_tvch.h"
#include "ui/shell/frm_main.h"

namespace rv38::monkey {

namespace {

std::string text(const QString& s) { return "\"" + s.toStdString() + "\""; }
std::string text(const std::string& s) { return "\"" + s + "\""; }

std::vector<std::string> entriesOf(const QComboBox* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->itemText(i).toStdString());
    return out;
}

// ---- Channel window ------------------------------------------------------------------------

std::optional<Problem> checkChannels(const frmCommChInfo& w, AppContext& app) {
    const RadioSettings& s = app.Live.Settings;
    const auto problem = [](std::string what) { return Problem{"channel window", std::move(what)}; };
    const int b = w.Combo2->currentIndex();
    const int band = s.WorkBand == kHfBank ? kHfBank : kHamBank;
    if (b != band)
        return problem("the band list shows entry " + std::to_string(b) + ", the document's band is " +
                       std::to_string(s.WorkBand));
    const int g = GroupNumber(b, w.Combo6->currentText().toStdString());
    if (g != s.CurrentPos[b][0])
        return problem("the group list shows " + text(w.Combo6->currentText()) + ", the document's group is " +
                       std::to_string(s.CurrentPos[b][0]));
    const int work = b == kHfBank ? s.Options.HfWorkGroup : s.Options.HamWorkGroup;
    if (GroupNumber(b, w.Combo3->currentText().toStdString()) != work)
        return problem("the work group list shows " + text(w.Combo3->currentText()) + ", the document's is " +
                       std::to_string(work));
    if (g == 0) return std::nullopt;
    const QTableWidget* grid = w.MSFlexGrid1;
    const int rows = GridRows(b, g);
    if (grid->rowCount() != rows)
        return problem("the grid of group " + GroupNameOf(b, g) + " has " + std::to_string(grid->rowCount()) +
                       " rows, not " + std::to_string(rows));
    // The cell being typed into shows what is typed.
    const bool editing = !w.Text1->isHidden() || !w.Text2->isHidden();
    for (int row = 1; row <= rows; ++row) {
        const int slot = FindSlot(app.Live.Store, b, g, row, rows, SlotSearch::ProgrammedOnly);
        for (int column = 1; column <= 2; ++column) {
            if (grid->isColumnHidden(column - 1)) continue;
            if (editing && row == w.EditRow && column == w.EditCol) continue;
            std::string expected;
            if (slot) {
                const ChannelData& ch = app.Live.Store(b, g, slot);
                const auto shown = StoredToFrequency(column == 1 ? ch.TxFreq.str() : ch.RxFreq.str());
                if (!shown) continue;  // no number: the program says so in a message of its own
                expected = *shown;
            }
            const QTableWidgetItem* item = grid->item(row - 1, column - 1);
            const std::string shown = item ? item->text().toStdString() : std::string();
            if (shown != expected)
                return problem("group " + GroupNameOf(b, g) + " row " + std::to_string(row) + " column " +
                               std::to_string(column) + " shows " + text(shown) + ", the document holds " +
                               text(expected) + (slot ? " (slot " + std::to_string(slot) + ")" : " (no channel)"));
        }
    }
    // The details panel offers the roger-beep sequences that play and shows the channel's.
    if (!w.Frame2->isHidden()) {
        const QComboBox* roger = w.Combo8[Detail::Roger];
        if (entriesOf(roger) != RogerChoiceList(s, app.UiLanguage))
            return problem("the roger list offers other sequences than those that play");
        const int row = grid->currentRow() + 1;
        if (const int slot = FindSlot(app.Live.Store, b, g, row, rows, SlotSearch::ProgrammedOnly)) {
            const ChannelData& ch = app.Live.Store(b, g, slot);
            const QString want = ch.RogerOn != 0 ? QString::number(ch.Roger) : QString();
            const int index = std::max(0, roger->findText(want));
            if (roger->currentIndex() != index)
                return problem("channel " + std::to_string(row) + " shows roger " + text(roger->currentText()) +
                               ", the document holds " + (want.isEmpty() ? std::string("off") : text(want)));
        }
    }
    return std::nullopt;
}

// ---- Weather window -----------------------------------------------------------------------

std::optional<Problem> checkWeather(const FrmTVCH& w, AppContext& app) {
    const RadioSettings& s = app.Live.Settings;
    const auto problem = [](std::string what) { return Problem{"weather window", std::move(what)}; };
    bool editing = !w.Text1->isHidden();
    for (const QComboBox* list : w.ColumnList) editing = editing || !list->isHidden();
    for (int row = 1; row <= kBroadcastEntries; ++row) {
        if (editing && row == w.CurrentEntry) continue;
        const WeatherRow expected = ShowWeatherRow(s.Broadcast[row], app.UiLanguage);
        const std::pair<int, const std::string*> cells[] = {
            {1, &expected.frequency}, {3, &expected.bandwidth}, {4, &expected.scan}};
        for (const auto& [column, want] : cells) {
            const std::string shown = w.cellText(row, column).toStdString();
            if (shown != *want)
                return problem("row " + std::to_string(row) + " column " + std::to_string(column) + " shows " +
                               text(shown) + ", the document holds " + text(*want));
        }
    }
    const std::vector<std::string> channels = CurrentChannelList(s);
    if (entriesOf(w.Combo1) != channels) return problem("the current channel list is not the channels in use");
    const std::string current = std::to_string(s.Options.WxChannel + 1);
    bool listed = false;
    for (const std::string& c : channels) listed = listed || c == current;
    const std::string want = listed ? current : std::string();
    if (w.Combo1->currentText().toStdString() != want)
        return problem("the current channel list shows " + text(w.Combo1->currentText()) + ", the document's is " +
                       text(want));
    constexpr WeatherSetting kSettings[5] = {WeatherSetting::Alert, WeatherSetting::Scan, WeatherSetting::Vfo,
                                             WeatherSetting::Display, WeatherSetting::Sql};
    for (int i = 0; i < 5; ++i) {
        const int stored = WeatherSettingField(const_cast<RadioSettings&>(s), kSettings[i]);
        const int shown = w.SettingList[static_cast<std::size_t>(i)]->currentIndex();
        if (shown != stored)
            return problem("setting list " + std::to_string(i) + " shows entry " + std::to_string(shown) +
                           ", the document holds " + std::to_string(stored));
    }
    return std::nullopt;
}

// ---- Options window -------------------------------------------------------------------------

std::optional<Problem> checkOptions(const FrmOptFeatures& w, AppContext& app) {
    const RadioSettings& s = app.Live.Settings;
    const auto problem = [](std::string what) { return Problem{"options window", std::move(what)}; };
    for (const OptionControl& c : OptionCatalogue()) {
        const std::string name = std::string(c.label[kEnglish]) + " (" + std::to_string(c.id) + ")";
        if (c.kind == OptionKind::Check) {
            const QCheckBox* box = w.Check1[static_cast<std::size_t>(c.id - kCheckIdBase)];
            const bool want = ShownOption(c, s, {}) == 1;
            if (box->isChecked() != want)
                return problem(name + " is " + (box->isChecked() ? "checked" : "clear") + ", the document says " +
                               (want ? "checked" : "clear"));
            continue;
        }
        const QComboBox* list = c.id >= kCombo2IdBase ? w.Combo2[static_cast<std::size_t>(c.id - kCombo2IdBase)]
                                                      : w.Combo1[static_cast<std::size_t>(c.id)];
        const std::vector<std::string> entries = entriesOf(list);
        if (entries != OptionEntries(c, s, app.UiLanguage))
            return problem(name + " offers other entries than the document allows (" + std::to_string(entries.size()) +
                           " shown)");
        const int want = ShownOption(c, s, entries);
        if (list->currentIndex() != want)
            return problem(name + " shows entry " + std::to_string(list->currentIndex()) + " " +
                           text(list->currentText()) + ", the document's value is entry " + std::to_string(want));
    }
    // A box typed into holds the typed text until it is committed.
    const auto typing = [](const QLineEdit* box) { return box->hasFocus() || box->isModified(); };
    if (!typing(w.Text2) && w.Text2->text().toStdString() != ShownMax(s))
        return problem("Max shows " + text(w.Text2->text()) + ", the document holds " + text(ShownMax(s)));
    if (!typing(w.Text5) && w.Text5->text().toStdString() != ShownTxOffset(s))
        return problem("Tx Offset shows " + text(w.Text5->text()) + ", the document holds " + text(ShownTxOffset(s)));
    const auto chars = ShownStartChars(s);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (w.Text3[i]->text().toStdString() != chars[i])
            return problem("Start Char " + std::to_string(i) + " shows " + text(w.Text3[i]->text()) +
                           ", the document holds " + text(chars[i]));
    }
    return std::nullopt;
}

// ---- Tone window ----------------------------------------------------------------------------

std::optional<Problem> checkTones(const FrmToneTips& w, AppContext& app) {
    const auto problem = [](std::string what) { return Problem{"tone window", std::move(what)}; };
    const int n = w.CurrentSequence;
    if (w.TabStrip1->currentIndex() + 1 != n)
        return problem("tab " + std::to_string(w.TabStrip1->currentIndex() + 1) + " shows sequence " +
                       std::to_string(n));
    if (n < 1 || n > kToneSequences) return problem("sequence " + std::to_string(n) + " shown");
    const ToneSeq& seq = app.Live.Settings.Tones[n];
    const auto mismatch = [&](const char* what, const QComboBox* list, int want) -> std::optional<Problem> {
        if (list->currentIndex() == want) return std::nullopt;
        return problem(std::string("sequence ") + std::to_string(n) + " " + what + " shows entry " +
                       std::to_string(list->currentIndex()) + ", the document's value is entry " +
                       std::to_string(want));
    };
    if (auto p = mismatch("repeat", w.Combo1_0, ShownRepeat(seq.Head1))) return p;
    if (auto p = mismatch("pause", w.Combo2_0, ShownDuration(seq.Head2))) return p;
    for (int j = 1; j <= kToneSteps; ++j) {
        const std::string step = "step " + std::to_string(j);
        if (auto p = mismatch((step + " frequency").c_str(), w.Combo3[static_cast<std::size_t>(j - 1)],
                              ShownFrequency(seq.Step[j].Tone)))
            return p;
        if (auto p = mismatch((step + " length").c_str(), w.Combo4[static_cast<std::size_t>(j - 1)],
                              ShownDuration(seq.Step[j].Length)))
            return p;
    }
    return std::nullopt;
}

// ---- Differences ------------------------------------------------------------------------------

// Every field of a record as "name@offset" and its value, in the data file's order.
class FieldList {
public:
    std::vector<std::pair<std::string, std::string>> fields;

    template <class T>
    void field(const char* name, std::size_t offset, const T& value) {
        fields.emplace_back(std::string(name) + "@" + std::to_string(offset), valueText(value));
    }
    template <class A>
    void perBank(const char* name, std::size_t offset, const A& array) {
        ForEachPerBank(offset, array, [&](std::size_t at, const auto& v) { field(name, at, v); });
    }
    template <class A>
    void array(const char* name, std::size_t offset, const A& array) {
        ForEachElement(offset, array, [&](std::size_t at, const auto& v) { field(name, at, v); });
    }
    template <class Fn>
    void object(const char*, Fn&& fn) {
        fn();
    }
    template <class Fn>
    void records(const char*, int count, std::size_t first, std::size_t stride, Fn&& fn) {
        for (int i = 1; i <= count; ++i) fn(i, first + stride * static_cast<std::size_t>(i - 1));
    }

private:
    template <class T>
    static std::string valueText(const T& value) {
        if constexpr (std::is_same_v<T, double>) {
            char out[40];
            std::snprintf(out, sizeof out, "%.17g", value);
            return out;
        } else if constexpr (std::is_integral_v<T>) {
            return std::to_string(value);
        } else {
            return "\"" + value.str() + "\"";
        }
    }
};

template <class Visit>
std::optional<std::string> firstDifference(Visit&& visit) {
    FieldList a, b;
    visit(a, b);
    for (std::size_t i = 0; i < a.fields.size() && i < b.fields.size(); ++i) {
        if (a.fields[i] != b.fields[i])
            return a.fields[i].first + " " + a.fields[i].second + " -> " + b.fields[i].second;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Problem> CheckEditors(const frmMain& window, AppContext& app, const std::string& only) {
    const auto wanted = [&only](const char* check) { return only.empty() || only == check; };
    if (const auto* w = qobject_cast<const frmCommChInfo*>(window.childWindow(ChildKind::Channel));
        w && wanted("channel window")) {
        if (auto p = checkChannels(*w, app)) return p;
    }
    if (const auto* w = qobject_cast<const FrmTVCH*>(window.childWindow(ChildKind::Weather));
        w && wanted("weather window")) {
        if (auto p = checkWeather(*w, app)) return p;
    }
    if (const auto* w = qobject_cast<const FrmOptFeatures*>(window.childWindow(ChildKind::Options));
        w && wanted("options window")) {
        if (auto p = checkOptions(*w, app)) return p;
    }
    if (const auto* w = qobject_cast<const FrmToneTips*>(window.childWindow(ChildKind::Tones));
        w && wanted("tone window")) {
        if (auto p = checkTones(*w, app)) return p;
    }
    return std::nullopt;
}

bool EditPending(const frmMain& window) {
    if (const auto* w = qobject_cast<const frmCommChInfo*>(window.childWindow(ChildKind::Channel))) {
        if (!w->Text1->isHidden() || !w->Text2->isHidden()) return true;
    }
    if (const auto* w = qobject_cast<const FrmTVCH*>(window.childWindow(ChildKind::Weather))) {
        if (!w->Text1->isHidden()) return true;
        for (const QComboBox* list : w->ColumnList) {
            if (!list->isHidden()) return true;
        }
    }
    if (const auto* w = qobject_cast<const FrmOptFeatures*>(window.childWindow(ChildKind::Options))) {
        if (w->Text2->isModified() || w->Text5->isModified()) return true;
    }
    return false;
}

std::optional<Problem> CheckToneChoice(const Document& before, const Document& after) {
    bool playChanged = false;
    for (int n = 1; n <= kToneSequences; ++n) {
        const ToneSeq& was = before.Settings.Tones[n];
        const ToneSeq& now = after.Settings.Tones[n];
        playChanged = playChanged || was.Head1 != now.Head1;
        for (int j = 1; j <= kToneSteps; ++j) playChanged = playChanged || was.Step[j].Length != now.Step[j].Length;
    }
    Document expected = before;
    expected.Settings = after.Settings;
    if (playChanged) ReassignRogerBeeps(expected);
    if (expected.Store == after.Store) return std::nullopt;
    return Problem{"tone choice",
                   "the channels differ from what the tone rule makes of them: " + DocumentDifference(expected, after)};
}

namespace {

bool modeOffered(const RadioOptions& o, int mode) {
    switch (mode) {
        case 0: return o.FmEnable > 0;
        case 1: return o.AmEnable > 0;
        case 2: return o.UsbEnable > 0;
        case 3: return o.LsbEnable > 0;
        case 4: return o.PaEnable > 0;
        case 5: return o.CwEnable > 0;
        default: return false;
    }
}

bool hasLowChannel(const Document& doc, int bank, int group) {
    bool found = false;
    ForEachProgrammed(doc.Store, bank, group, [&](int, const ChannelData& ch) {
        found = found || (ch.ChNo >= 1 && ch.ChNo <= kLowChannelLimit);
    });
    return found;
}

std::string placeText(int bank, int group, int slot = 0) {
    std::string text = "bank " + std::to_string(bank) + " group " + std::to_string(group);
    return slot > 0 ? text + " slot " + std::to_string(slot) : text;
}

}  // namespace

std::optional<Problem> CheckUnaskedChanges(const Document& before, const Document& after, bool modeEnables) {
    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int group = 1; group <= GroupCount(bank); ++group) {
            const bool switchedOff = before.Settings.Options.GroupValid[bank][group] > 0 &&
                                     after.Settings.Options.GroupValid[bank][group] == 0;
            if (switchedOff && hasLowChannel(after, bank, group))
                return Problem{"group off", placeText(bank, group) + " was switched off with low channels left"};
            for (int slot = 1; slot <= GroupSize(bank, group); ++slot) {
                const ChannelData& was = before.Store(bank, group, slot);
                const ChannelData& now = after.Store(bank, group, slot);
                if (was.Valid != 1 || now.Valid != 1 || was.Mode == now.Mode) continue;
                if (modeEnables && !modeOffered(after.Settings.Options, was.Mode)) continue;
                return Problem{"mode kept", placeText(bank, group, slot) + " changed its mode " +
                                                std::to_string(was.Mode) + " -> " + std::to_string(now.Mode) +
                                                " though nothing asked for it"};
            }
        }
    }
    return std::nullopt;
}

std::optional<Problem> CheckTonesReadBack(const Document& written, const Document& read) {
    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int group = 1; group <= GroupCount(bank); ++group) {
            std::optional<Problem> problem;
            ForEachProgrammed(written.Store, bank, group, [&](int slot, const ChannelData& ch) {
                if (problem) return;
                const ChannelData& back = read.Store(bank, group, slot);
                const DetailsView a = ShowDetails(ch);
                const DetailsView b = ShowDetails(back);
                const bool kindsOfTones =
                    back.ToneOn != 1 || (back.RxToneKind == static_cast<int16_t>(KindOfTone(back.RxTone)) &&
                                         back.TxToneKind == static_cast<int16_t>(KindOfTone(back.TxTone)));
                if (a.rxCombined == b.rxCombined && a.txCombined == b.txCombined && kindsOfTones &&
                    (a.rxCombined == 0 || a.rxKind == b.rxKind) && (a.txCombined == 0 || a.txKind == b.txKind))
                    return;
                problem = Problem{"tones read back",
                                  placeText(bank, group, slot) + " shows tones " + std::to_string(a.rxKind) + "/" +
                                      std::to_string(a.rxCombined) + " " + std::to_string(a.txKind) + "/" +
                                      std::to_string(a.txCombined) + ", read back " + std::to_string(b.rxKind) + "/" +
                                      std::to_string(b.rxCombined) + " " + std::to_string(b.txKind) + "/" +
                                      std::to_string(b.txCombined) + " (kinds kept " + std::to_string(back.RxToneKind) +
                                      "/" + std::to_string(back.TxToneKind) + ")"};
            });
            if (problem) return problem;
        }
    }
    return std::nullopt;
}

std::optional<Problem> CheckInRange(const Document& live) {
    Document counted = live;
    RecountChannels(counted);
    if (IsInRange(counted)) return std::nullopt;
    Document ranged = counted;
    BringIntoRange(ranged);
    return Problem{"in range", "the document holds values out of range: " + DocumentDifference(counted, ranged)};
}

std::optional<Problem> CheckRoundTrip(const AppContext& app, const std::filesystem::path& folder) {
    // A context of its own, with the values the save rules read from the program's.
    class Quiet : public Dialogs {
    public:
        std::vector<std::string> shown;
        Answer message(const MessageRequest& r) override {
            shown.push_back(r.text + (r.detail.empty() ? "" : ": " + r.detail));
            return Answer::Cancel;
        }
        std::optional<std::string> openFileName(const std::string&, const std::string&) override { return {}; }
        std::optional<std::string> saveFileName(const std::string&, const std::string&, const std::string&) override {
            return {};
        }
    } quiet;
    AppContext saver(quiet, app.paths);
    saver.Live = app.Live;
    saver.RadioModelName = app.RadioModelName;
    saver.BandText = app.BandText;
    saver.CurrentFileName = (folder / "roundtrip.dat").string();
    if (!SaveDataFile(saver))
        return Problem{"round trip", "the document could not be saved: " +
                                         (quiet.shown.empty() ? std::string("?") : quiet.shown.front())};
    const Document& saved = saver.Snapshot;
    DocumentRefusal refusal;
    const auto opened = ReadDocumentFiles(saver.CurrentFileName, &refusal);
    if (!opened)
        return Problem{"round trip", "the saved files are refused: " + MessageText(refusal.message, kEnglish) + " " +
                                         refusal.failure.reason};
    if (EncodeDataFile(saved) == EncodeDataFile(*opened) && EncodeChannelFile(saved) == EncodeChannelFile(*opened))
        return std::nullopt;
    return Problem{"round trip",
                   "the saved files read back as another document: " + DocumentDifference(saved, *opened)};
}

std::string DocumentDifference(const Document& expected, const Document& actual) {
    std::string out;
    const auto differences = CompareDocuments(expected, actual);
    for (std::size_t i = 0; i < differences.size() && i < 6; ++i) {
        out.append(i ? "; " : "").append(DifferenceLine(differences[i]));
    }
    if (differences.size() > 6) out.append("; ... ").append(std::to_string(differences.size())).append(" in all");
    if (!out.empty()) return out;
    // Nothing the compare command shows: a field it leaves out, or a slot that is not
    // programmed.
    if (const auto d = firstDifference([&](FieldList& a, FieldList& b) {
            VisitSettingsFields(a, expected.Settings);
            VisitSettingsFields(b, actual.Settings);
        }))
        return "settings " + *d;
    const auto x = expected.Store.AllSlots();
    const auto y = actual.Store.AllSlots();
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i] == y[i]) continue;
        const int bank = static_cast<int>(i / (kMaxGroups * kMaxChannels));
        const int group = static_cast<int>(i / kMaxChannels % kMaxGroups) + 1;
        const int channel = static_cast<int>(i % kMaxChannels) + 1;
        const auto d = firstDifference([&](FieldList& a, FieldList& b) {
            VisitChannelFields(a, x[i]);
            VisitChannelFields(b, y[i]);
        });
        return "slot " + std::string(bank == kHfBank ? "HF " : "HAM ") + GroupNameOf(bank, group) + " " +
               std::to_string(channel) + " " + d.value_or("?");
    }
    return "no difference";
}

}  // namespace rv38::monkey
