#pragma once
// The largest document there can be, for the benchmarks of the core: every slot of every
// group of both banks programmed, so that whatever walks the channels walks them all.

#include "core/app/app_context.h"
#include "core/model/default_document.h"
#include "core/model/document.h"
#include "core/startup/factory_document.h"
#include "no_dialogs.h"

namespace rv38::bench {

// Every slot of every group programmed, all on one frequency.
inline void ProgramEverySlot(Document& doc) {
    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int group = 1; group <= GroupCount(bank); ++group) {
            for (int ch = 1; ch <= GroupSize(bank, group); ++ch) MakeChannel(doc, bank, group, ch, "28.015000");
        }
    }
}

// The built-in document of a fixed date, with every slot programmed.
inline Document FullDocument() {
    NoDialogs dialogs;
    AppContext app(dialogs, AppPaths{});
    ApplyBuiltInDefaults(app, "20260101");
    ProgramEverySlot(app.Live);
    return app.Live;
}

}  // namespace rv38::bench
