// Build step: writes the factory default document (Init/ZB7171M_New.dat and its channel
// file) from the program's own built-in values.
//
//   rv38-make-default OUT.dat
//   rv38-make-default --demo-image OUT.img
//
// The second form writes the memory image of a radio holding a plausible set of channels
// (the 40 CB channels, some sideband and 10-metre channels, weather channels), for trying
// reads and writes against the radio simulator.
//
// The creation date is today's, or the date of SOURCE_DATE_EPOCH when that is set, so a
// reproducible build gives the same bytes.

#include <cstdlib>
#include <ctime>
#include <iostream>

#include "core/app/app_context.h"
#include "core/base/stderr_dialogs.h"
#include "core/codec/channel_codec.h"
#include "core/files/data_file.h"
#include "core/files/document_files.h"
#include "core/files/file_io.h"
#include "core/model/default_document.h"
#include "core/startup/factory_document.h"

namespace {

std::string madeDate() {
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (!epoch) return rv38::TodayText();
    const std::time_t when = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &utc);
    return text;
}

// The 40 CB channels, in MHz.
constexpr const char* kCbChannels[40] = {
    "26.965000", "26.975000", "26.985000", "27.005000", "27.015000", "27.025000", "27.035000", "27.055000",
    "27.065000", "27.075000", "27.085000", "27.105000", "27.115000", "27.125000", "27.135000", "27.155000",
    "27.165000", "27.175000", "27.185000", "27.205000", "27.215000", "27.225000", "27.255000", "27.235000",
    "27.245000", "27.265000", "27.275000", "27.285000", "27.295000", "27.305000", "27.315000", "27.325000",
    "27.335000", "27.345000", "27.355000", "27.365000", "27.375000", "27.385000", "27.395000", "27.405000"};

int writeDemoImage(rv38::AppContext& app, const std::string& out) {
    using namespace rv38;
    ApplyFactoryFileValues(app, madeDate());
    Document& doc = app.Live;
    doc.Store.clear();
    RecountChannels(doc);
    for (int ch = 1; ch <= 40; ++ch) MakeChannel(doc, 0, 1, ch, kCbChannels[ch - 1]);
    doc.Store(0, 1, 9).Mode = ModeCode("AM");   // emergency channel
    doc.Store(0, 1, 19).Mode = ModeCode("AM");  // road channel
    const struct {
        const char* frequency;
        const char* mode;
    } sideband[] = {{"27.385000", "LSB"}, {"27.395000", "USB"}, {"27.405000", "USB"}, {"27.555000", "USB"}};
    int slot = 1;
    for (const auto& c : sideband) {
        MakeChannel(doc, 0, 2, slot, c.frequency);
        doc.Store(0, 2, slot++).Mode = ModeCode(c.mode);
    }
    const struct {
        const char* frequency;
        const char* mode;
    } tenMetres[] = {{"28.400000", "USB"}, {"28.500000", "USB"}, {"29.000000", "AM"},
                     {"29.600000", "FM"},  {"29.620000", "FM"},  {"28.060000", "CW"}};
    slot = 1;
    for (const auto& c : tenMetres) {
        MakeChannel(doc, 1, 1, slot, c.frequency);
        doc.Store(1, 1, slot++).Mode = ModeCode(c.mode);
    }
    doc.Store(1, 1, 4).RepOn = 1;  // a repeater input
    doc.Store(1, 1, 4).RepShift = 2;
    MakeChannel(doc, 0, 15, 1, "27.185000");
    MakeChannel(doc, 1, 11, 1, "28.400000");
    const double weather[] = {162.55, 162.4, 162.475, 162.425, 162.45, 162.5, 162.525};
    for (int i = 0; i < 7; ++i) doc.Settings.Broadcast[i + 1] = BroadcastCh{1, weather[i], 0, 0, 1};
    doc.Settings.Broadcast[kBroadcastEntries] = BroadcastCh{1, 162.55, 0, 0, 0};
    doc.Settings.Options.CwEnable = 1;
    RadioImage image;
    image.Prepare();
    EncodeAll(doc, image);
    const FileWrite file[] = {{out, image.bytes}};
    return WriteFilesAtomically(file) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    rv38::StderrDialogs dialogs;
    rv38::AppContext app(dialogs, rv38::AppPaths{});
    if (argc == 3 && std::string(argv[1]) == "--demo-image") return writeDemoImage(app, argv[2]);
    if (argc != 2) {
        std::cerr << "usage: rv38-make-default OUT.dat | --demo-image OUT.img" << std::endl;
        return 2;
    }
    rv38::ApplyFactoryFileValues(app, madeDate());
    app.CurrentFileName = argv[1];
    return rv38::SaveDataFile(app) ? 0 : 1;
}
