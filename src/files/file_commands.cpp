#include "files/file_commands.h"

#include "files/document_files.h"
#include "model/channel_store.h"
#include "model/document.h"
#include "shell/app_context.h"
#include "shell/dialogs.h"
#include "shell/label_tables.h"
#include "shell/text_util.h"

namespace rv38 {

namespace {

// Groups whose channels and per-group data take part in the modified check. The UK group
// and the HF memory and VFO groups (13..15) are left out; HAM has no groups above 11.
constexpr int kLastComparedGroup = 12;

// The fields of a channel that count as a change. The transmit side (TxFreq, TxTone and
// the tone kinds), the roger-beep number and the spare fields are left out, so editing
// only those does not make closing the program ask to save.
bool sameChannel(const ChannelData& a, const ChannelData& b) {
    return a.ChNo == b.ChNo && a.Valid == b.Valid && a.Scan == b.Scan && a.RxFreq == b.RxFreq &&
           a.Mode == b.Mode && a.RxTone == b.RxTone && a.HiCut == b.HiCut && a.NbAnl == b.NbAnl &&
           a.Echo == b.Echo && a.Add10K == b.Add10K && a.Busy == b.Busy && a.RogerOn == b.RogerOn &&
           a.RepOn == b.RepOn && a.RepShift == b.RepShift && a.ToneOn == b.ToneOn &&
           a.Public == b.Public;
}

// A group's channels are matched by number, not by slot: a channel found under its number
// in another slot with the same contents is no change.
bool sameGroupChannels(const Document& live, const Document& saved, int bank, int group) {
    if (live.Settings.ChCount[bank][group] != saved.Settings.ChCount[bank][group]) return false;
    for (int slot : ProgrammedSlots(saved.Store, bank, group)) {
        const ChannelData& before = saved.Store(bank, group, slot);
        int liveSlot = slot;
        if (live.Store(bank, group, slot).ChNo != before.ChNo) {
            liveSlot = FindChannelByNumber(live, before.ChNo, bank, group);
            if (liveSlot == 0) return false;
        }
        if (!sameChannel(live.Store(bank, group, liveSlot), before)) return false;
    }
    return true;
}

bool sameModel(const ModelInfo& a, const ModelInfo& b) {
    return a.ModelName == b.ModelName && a.MadeDate == b.MadeDate &&
           a.InfoVersion == b.InfoVersion && a.ModelShort == b.ModelShort &&
           a.InfoCode == b.InfoCode && a.BandFlag == b.BandFlag && a.BandFlag2 == b.BandFlag2 &&
           a.InfoLetter == b.InfoLetter;
}

// Per-group data; the emergency modes are not part of it.
bool sameGroupData(const RadioOptions& a, const RadioOptions& b, int bank, int group) {
    return TrimAtNul(a.GroupName[bank][group].str()) == TrimAtNul(b.GroupName[bank][group].str()) &&
           a.GroupValid[bank][group] == b.GroupValid[bank][group] &&
           a.EmgCh1[bank][group] == b.EmgCh1[bank][group] &&
           a.EmgCh2[bank][group] == b.EmgCh2[bank][group] &&
           a.GroupCh[bank][group] == b.GroupCh[bank][group] &&
           a.DwCh1[bank][group] == b.DwCh1[bank][group] &&
           a.DwCh2[bank][group] == b.DwCh2[bank][group];
}

// The option values that count; the CW, weather, display and the later option values do not.
bool sameOptionValues(const RadioOptions& a, const RadioOptions& b) {
    return a.PowerOnText == b.PowerOnText && a.BandHigh == b.BandHigh &&
           a.OptSpare1 == b.OptSpare1 && a.HfWorkGroup == b.HfWorkGroup &&
           a.HamWorkGroup == b.HamWorkGroup && a.OptSpare2 == b.OptSpare2 &&
           a.BandFlagA == b.BandFlagA && a.BandFlagB == b.BandFlagB && a.PubHiCut == b.PubHiCut &&
           a.PubNbAnl == b.PubNbAnl && a.PubEcho == b.PubEcho && a.PubAdd10K == b.PubAdd10K &&
           a.PubRoger == b.PubRoger && a.PubRogerOn == b.PubRogerOn && a.BeepOn == b.BeepOn &&
           a.MicGain == b.MicGain && a.Nog == b.Nog && a.Tot == b.Tot &&
           a.SwrProtect == b.SwrProtect && a.ScanType == b.ScanType &&
           a.OptSpare5 == b.OptSpare5 && a.OptSpare6 == b.OptSpare6 &&
           a.VoltProtectMax == b.VoltProtectMax && a.PubMode == b.PubMode &&
           a.FmEnable == b.FmEnable && a.AmEnable == b.AmEnable && a.UsbEnable == b.UsbEnable &&
           a.LsbEnable == b.LsbEnable && a.PaEnable == b.PaEnable;
}

bool sameTones(const RadioSettings& a, const RadioSettings& b) {
    for (int k = 1; k <= kToneSequences; ++k) {
        const ToneSeq& x = a.Tones[k];
        const ToneSeq& y = b.Tones[k];
        if (x.Head1 != y.Head1 || x.Head2 != y.Head2) return false;
        for (int step = 1; step <= kToneSteps; ++step) {
            if (x.Step[step].Tone != y.Step[step].Tone || x.Step[step].Length != y.Step[step].Length) {
                return false;
            }
        }
    }
    return true;
}

// The save question before Open and on closing. Cancel stops the command; Yes writes to
// the current file name without a dialog, and the command goes on whatever the result.
bool askSaveModified(AppContext& app) {
    const Answer answer =
        app.dialogs.message(app.message(Msg::SaveModified), Buttons::YesNoCancel, Icon::Warning);
    if (answer == Answer::Cancel) return false;
    if (answer == Answer::Yes) SaveDataFile(app);
    return true;
}

}  // namespace

std::string FileTitleOf(std::string_view path) {
    const std::size_t pos = path.find_last_of("\\/");
    if (pos == std::string_view::npos) return std::string(path);
    return std::string(path.substr(pos + 1));
}

int FindChannelByNumber(const Document& doc, int number, int bank, int group) {
    for (int slot : ProgrammedSlots(doc.Store, bank, group)) {
        if (doc.Store(bank, group, slot).ChNo == number) return slot;
    }
    return 0;
}

bool IsModified(const AppContext& app) {
    const Document& live = app.Live;
    const Document& saved = app.Snapshot;
    const RadioSettings& a = live.Settings;
    const RadioSettings& b = saved.Settings;

    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int group = 1; group <= kLastComparedGroup; ++group) {
            if (!sameGroupChannels(live, saved, bank, group)) return true;
        }
    }
    if (!sameModel(a.Model, b.Model)) return true;
    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int group = 1; group <= kLastComparedGroup; ++group) {
            if (!sameGroupData(a.Options, b.Options, bank, group)) return true;
        }
    }
    if (!sameOptionValues(a.Options, b.Options)) return true;
    if (a.AsqLevel != b.AsqLevel || a.AdjustType != b.AdjustType || a.TxOffset != b.TxOffset ||
        a.RssiCal != b.RssiCal) {
        return true;
    }
    return !sameTones(a, b);
}

std::string DataFileFilter(int language) {
    return MessageText(Msg::DataFile, language) + " (*.dat)";
}

bool mnuFileNew_Click(AppContext& app, ShellHost& host) {
    // Unsaved changes are not looked at: the question itself is the warning.
    if (app.dialogs.message(app.message(Msg::ClearAllData), Buttons::OKCancel, Icon::Warning) !=
        Answer::OK) {
        return false;
    }
    host.LoadNewDoc();
    return true;
}

void LoadNewDocWithoutQuestion(ShellHost& host) { host.LoadNewDoc(); }

bool mnuFileOpen_Click(AppContext& app, ShellHost& host) {
    if (IsModified(app) && !askSaveModified(app)) return false;

    const auto chosen = app.dialogs.openFileName(DataFileFilter(app.UiLanguage));
    if (!chosen || chosen->empty()) return false;

    const std::string previous = app.CurrentFileName;
    app.CurrentFileName = *chosen;
    host.CloseChildWindows();
    if (OpenDataFile(app) != OpenResult::Loaded) {
        // The document in memory is untouched by a refused open; only the name goes back.
        app.CurrentFileName = previous;
        return false;
    }
    host.DocumentOpened();
    return true;
}

bool mnuFileSave_Click(AppContext& app, ShellHost& host) {
    if (app.Untitled) return mnuFileSaveAs_Click(app, host);
    const std::string question =
        "\"" + FileTitleOf(app.CurrentFileName) + "\"" + app.message(Msg::OverwriteFile);
    if (app.dialogs.message(question, Buttons::OKCancel, Icon::Question) != Answer::OK) return false;
    return SaveDataFile(app);
}

bool mnuFileSaveAs_Click(AppContext& app, ShellHost&) {
    const auto chosen = app.dialogs.saveFileName(DataFileFilter(app.UiLanguage), app.CurrentFileName);
    if (!chosen || chosen->empty()) return false;
    // Taken as chosen: no extension is added and the dialog alone asks about replacing.
    app.CurrentFileName = *chosen;
    if (SaveDataFile(app)) return true;
    // The name changed even though nothing was written; the caption follows it.
    app.notifyCaption();
    return false;
}

bool QueryCloseMain(AppContext& app) {
    if (!IsModified(app)) return true;
    return askSaveModified(app);
}

}  // namespace rv38
