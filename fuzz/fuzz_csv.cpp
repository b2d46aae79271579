// Importing any file as a channel list, through the same call as File > Import Channels,
// into the start-up document.
//
// Input: the file's bytes. What must hold:
//  - a refused file changes nothing, and every refusal names a line of the file;
//  - an accepted file leaves no row behind: one channel per data row;
//  - the document it gives is in range, exports and imports again unchanged, and saves and
//    reopens equal;
//  - the same bytes as a user's channel plan are read or refused with a reason, and a plan
//    put into a group is refused whole, or leaves the document in range.

#include <cstdint>
#include <string_view>

#include "core/base/csv_text.h"
#include "core/base/label_tables.h"
#include "core/files/document_ranges.h"
#include "core/interchange/channel_csv.h"
#include "core/interchange/channel_plans.h"
#include "fuzz_support.h"

using namespace rv38;
using namespace rv38::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FuzzDialogs dialogs;
    AppContext app(dialogs, ScratchPaths());
    StartUp(app);
    const Document start = app.Live;

    std::string why;
    if (const auto plan = ReadChannelPlan(text, "fuzz.csv", kEnglish, &why)) {
        Document doc = start;
        const PlanApplied applied = ApplyChannelPlan(*plan, doc, kHfBank, 1, size % 2 == 1, kEnglish);
        if (applied.ok()) {
            CHECK(IsInRange(doc));
            CHECK(CountsAgree(doc));
        } else {
            CHECK(SameDocument(doc, start));
        }
    } else {
        CHECK(!why.empty());
    }

    const CsvImport result = ImportChannelsCsv(text, app.Live, kEnglish);
    if (!result.ok()) {
        CHECK(SameDocument(app.Live, start));
        for (const CsvRefusal& refusal : result.refusals) {
            CHECK(refusal.line >= 1);
            CHECK(!refusal.reason.empty());
        }
        return 0;
    }

    const CsvTable table = ReadCsv(text);
    CHECK(table.unclosedQuoteLine == 0);
    CHECK(result.channels == static_cast<int>(table.records.size()) - 1);
    CHECK(result.changed == !SameDocument(app.Live, start));
    CHECK(!ImportSummary(result, kEnglish).empty());
    CHECK(IsInRange(app.Live));
    CHECK(CountsAgree(app.Live));

    // The program's own export of what was imported comes back as it is.
    Document again = app.Live;
    const CsvImport reimport = ImportChannelsCsv(ExportChannelsCsv(again), again, kEnglish);
    CHECK(reimport.ok());
    CHECK(!reimport.changed);
    CHECK(SameDocument(again, app.Live));

    // Saved, the files open as the imported document.
    const Document imported = app.Live;
    CheckSavedAndReopened(app, dialogs);
    CHECK(app.Snapshot.Store == imported.Store);
    CHECK(SameSettings(app.Snapshot.Settings, imported.Settings));
    return 0;
}
