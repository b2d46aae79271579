#include "core/interchange/csv_commands.h"

#include "core/app/app_context.h"
#include "core/base/dialogs.h"
#include "core/editing/step_names.h"
#include "core/files/document_files.h"
#include "core/files/file_commands.h"
#include "core/files/file_io.h"
#include "core/interchange/channel_csv.h"

namespace rv38 {

namespace {

// Larger than any export can be (about 3000 rows); anything bigger is no channel list.
constexpr std::size_t kLargestCsv = 4u << 20;

constexpr LabelTable kImportStep{{"", "Import Channels", "导入信道"}};

// "club.dat" -> "club.csv"; an untitled document gives "new.csv".
std::string csvNameOf(std::string_view dataFile) {
    std::string name(dataFile);
    if (name.size() >= 4 && (name.ends_with(".dat") || name.ends_with(".DAT"))) name.resize(name.size() - 4);
    return name + kCsvExtension;
}

}  // namespace

const char* CsvFileFilter(int language) { return language == kChinese ? "CSV 文件 (*.csv)" : "CSV File (*.csv)"; }

bool ExportChannels(AppContext& app, ShellHost& host) {
    host.StoreOpenEdits();
    const auto chosen = ChooseSaveName(
        app, SaveNameRequest{CsvFileFilter(app.UiLanguage), DialogTitle("mnuFileExportCsv", app.UiLanguage),
                             csvNameOf(app.CurrentFileName), kCsvExtension});
    if (!chosen) return false;
    const std::string text = ExportChannelsCsv(app.Live);
    const std::span bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    const FileWrite files[] = {{*chosen, bytes}};
    FileFailure failure;
    if (!WriteFilesAtomically(files, &failure)) {
        ReportWriteFailure(app, failure);
        return false;
    }
    return true;
}

bool ImportChannels(AppContext& app, ShellHost& host) {
    host.StoreOpenEdits();
    app.CommitStep();  // an edit still open is a step of its own
    const auto chosen =
        app.dialogs.openFileName(CsvFileFilter(app.UiLanguage), DialogTitle("mnuFileImportCsv", app.UiLanguage));
    if (!chosen || chosen->empty()) return false;
    FileFailure failure;
    const auto bytes = ReadFileBytes(*chosen, kLargestCsv, &failure);
    if (!bytes) {
        if (failure.problem == FileProblem::TooLarge) failure.reason = "larger than any channel list";
        app.ask(Msg::FileError, Buttons::OK, Icon::None, FailureDetail(failure));
        return false;
    }
    const std::string text(bytes->begin(), bytes->end());
    Document checked = app.Live;
    const CsvImport result = ImportChannelsCsv(text, checked, app.UiLanguage);
    if (!result.ok()) {
        std::string detail;
        // Thousands of refused values are counted, not all listed.
        for (const std::string& line : RefusalLines(result, app.UiLanguage)) detail += line + "\n";
        detail.pop_back();
        app.ask(Msg::CsvRefused, Buttons::OK, Icon::Critical, detail);
        return false;
    }
    if (!result.changed) {
        app.dialogs.message(Msg::CsvUnchanged, ImportSummary(result, app.UiLanguage), Buttons::OK, Icon::Information,
                            {});
        return false;
    }
    app.NameStep(LabelStep(kImportStep));  // before the editors reopen and name what they settle
    const Document before = app.Live;
    host.ShowDocumentAfresh([&] {
        // Applied to the document as the editors left it on closing, the windows' own
        // fields kept. Closing moves nothing else, so the checked result stands; should it
        // move more, the file goes in again, with the same rows and the same result.
        if (SameEdits(before, app.Live)) {
            TakeWindowFields(checked.Settings, app.Live.Settings);
            app.Live = std::move(checked);
        } else {
            ImportChannelsCsv(text, app.Live, app.UiLanguage);
        }
    });
    app.CommitStep();
    app.dialogs.message(Msg::CsvImported, ImportSummary(result, app.UiLanguage), Buttons::OK, Icon::Information, {});
    return true;
}

}  // namespace rv38
