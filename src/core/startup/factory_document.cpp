/*
 * Builds the start-up document in three stages. First the built-in values are written into the
 * live document: settings and positions, a channel for each factory frequency in every group,
 * group and option values, RSSI calibration, model info and five roger-beep sequences. Then the
 * installed default file is loaded over them when it can be read. Last, the snapshot is taken, so
 * whichever document ends up live starts out unmodified. ApplyFactoryFileValues repeats the
 * built-in stage and then changes only the UK group's emergency channels.
 */
#include "core/startup/factory_document.h"

#include "core/app/app_context.h"
#include "core/files/document_files.h"
#include "core/model/default_document.h"
#include "core/model/document.h"

namespace rv38 {

void ApplyBuiltInDefaults(AppContext& app, std::string_view madeDate) {
    app.Live = Document{};
    app.CurrentFileName = "new.dat";
    app.Untitled = true;
    RadioSettings& s = app.Live.Settings;
    s.DataVersion = "V300";
    // HF bank when the band text equals kHfBandText, otherwise the HAM bank; BandFlag2 below makes
    // the same choice.
    s.WorkBand = app.BandText == kHfBandText ? kHfBank : kHamBank;
    for (int bank = 0; bank < kBankCount; ++bank) {
        s.CurrentPos[bank][0] = 1;
        // Entries 0 through 13 of each bank's position row all start at 1.
        for (int k = 1; k <= 13; ++k) s.CurrentPos[bank][k] = 1;
    }

    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int group = 1; group <= 12; ++group) {
            s.ChCount[bank][group] = 0;
            for (std::size_t i = 0; i < kFactoryFrequencies.size(); ++i) {
                // Channel numbers run from 41 upward, one per factory frequency: the third
                // frequency gets channel number 43.
                MakeChannel(app.Live, bank, group, 41 + static_cast<int>(i), kFactoryFrequencies[i]);
            }
        }
        // Only groups 1..10 get a first channel here; groups 11 and 12 keep just the
        // factory-frequency channels.
        for (int group = 1; group <= 10; ++group) MakeGroupFirstChannel(app.Live, bank, group);
    }

    RadioOptions& o = s.Options;
    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int group = 1; group <= 12; ++group) {
            o.GroupValid[bank][group] = 1;
            o.EmgCh1[bank][group] = 1;
            o.EmgCh2[bank][group] = 1;
            o.GroupCh[bank][group] = 1;
            o.DwCh1[bank][group] = 1;
            o.DwCh2[bank][group] = 1;
            // One letter per group followed by a NUL: group 1 is "A\0" and group 12 is "L\0".
            o.GroupName[bank][group] = std::string(1, static_cast<char>('A' + group - 1)) + '\0';
        }
    }
    o.BandHigh = 2;
    o.OptSpare1 = 1;
    o.HfWorkGroup = 1;
    o.HamWorkGroup = 1;
    o.PubNbAnl = 1;
    o.PubRogerOn = 1;
    o.BeepOn = 1;
    o.SwrProtect = 1;
    o.MicGain = 15;
    o.Nog = 15;
    o.OptSpare6 = 1;
    o.PowerOnText = "7171M";
    o.VoltProtectMax = 160;
    o.PubMode = 1;
    o.FmEnable = 1;
    o.AmEnable = 1;
    o.UsbEnable = 1;
    o.LsbEnable = 1;
    o.PaEnable = 1;

    s.AsqLevel = 1;
    constexpr std::array<int16_t, 7> rssi = {1, 3, 11, 16, 26, 31, 36};
    // The seven values fill the fourteen entries twice over: entry 9 takes rssi[2], which is 11.
    for (int i = 0; i < 14; ++i) s.RssiCal[i] = rssi[static_cast<std::size_t>(i % 7)];
    s.TxOffset = 100;

    ModelInfo& m = s.Model;
    m.BandFlag2 = app.BandText == kHfBandText ? kHfBank : kHamBank;
    // The short model name is stored with a trailing NUL.
    m.ModelShort = app.RadioModelName + '\0';
    m.InfoLetter = 67;
    m.MadeDate = madeDate;
    m.InfoVersion = "V1.00";

    struct Steps {
        int seq;
        std::vector<std::pair<int16_t, int16_t>> steps;
    };
    const std::array<Steps, 5> tones = {{
        {1, {{210, 10}, {0, 10}, {210, 10}, {0, 10}, {210, 10}, {0, 10}, {210, 10}}},
        {2,
         {{80, 4},
          {0, 4},
          {80, 4},
          {0, 4},
          {80, 4},
          {0, 4},
          {80, 4},
          {0, 4},
          {80, 4},
          {0, 4},
          {80, 4},
          {0, 4},
          {80, 4},
          {0, 4}}},
        {3, {{170, 3}, {90, 3}, {170, 3}, {90, 3}, {170, 3}, {90, 3}, {170, 3}}},
        {4, {{64, 6}, {94, 6}, {134, 6}, {163, 6}, {192, 6}}},
        {5, {{150, 20}, {70, 20}, {150, 20}, {70, 20}, {150, 20}, {70, 20}}},
    }};
    // Only sequences 1..5 are filled; the others keep the values of a fresh Document. Steps are
    // stored from index 1, so sequence 4's five steps land in Step[1..5].
    for (const auto& [seq, steps] : tones) {
        ToneSeq& t = s.Tones[seq];
        for (std::size_t j = 0; j < steps.size(); ++j) {
            t.Step[static_cast<int>(j) + 1] = ToneStep{steps[j].first, steps[j].second};
        }
        // A repeat count of 1 together with these positive lengths makes each of the five
        // sequences usable under the roger-beep rules.
        t.Head1 = 1;
        t.Head2 = 0;
    }
}

void ApplyFactoryFileValues(AppContext& app, std::string_view madeDate) {
    // Starting from the full built-in set means the UK group's emergency channels are the only
    // values that differ.
    ApplyBuiltInDefaults(app, madeDate);
    // The UK group has emergency channels too; a reference to channel 0 would point at
    // nothing in the radio.
    app.Live.Settings.Options.EmgCh1[kHfBank][UkGroup(kHfBank)] = 1;
    app.Live.Settings.Options.EmgCh2[kHfBank][UkGroup(kHfBank)] = 1;
}

bool LoadDefaultDocument(AppContext& app) {
    const bool loaded = LoadDataFileQuiet(app, app.paths.DefaultDataFile());
    // History is reset whether or not the file loaded, so undo never reaches back past start-up.
    app.ResetHistory();
    return loaded;
}

void MakeDefaultDocument(AppContext& app) {
    // The built-in values come first, so a default file that cannot be read leaves them in place.
    ApplyBuiltInDefaults(app, TodayText());
    LoadDefaultDocument(app);
    // Taken last, so the snapshot matches the live document and IsModified reports no change at
    // start-up.
    PackSnapshot(app);
}

}  // namespace rv38
