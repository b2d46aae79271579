// The channel plans shipped, against the channel tables of the regulations and band plans
// they follow (written out here, not from the plan files), and what putting a plan into a
// group does and refuses.

#include "core/interchange/channel_plans.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "core/base/label_tables.h"
#include "core/base/text_util.h"
#include "core/interchange/channel_sheet.h"
#include "core/model/default_document.h"
#include "core/model/document.h"
#include "core/startup/factory_document.h"
#include "support/app_fixture.h"
#include "support/temp_dir.h"

namespace rv38 {
namespace {

Document factoryDocument() {
    test::AppFixture f;
    ApplyBuiltInDefaults(*f.app, "20260101");
    return f.app->Live;
}

std::vector<ChannelPlan> shipped() { return LoadChannelPlans(RV38_PLANS, {}, kEnglish); }

// A stored frequency in hertz: the channel file keeps tenths of a kilohertz ("269650").
long hertz(const FixedText<8>& stored) {
    return std::strtol(TrimBlanks(TrimAtNul(stored.str())).c_str(), nullptr, 10) * 100;
}

// Channel centre frequencies in kHz as the documents list them.
// ECC Decision (11)03 and the FCC's 47 CFR 95.963: channels 1 to 40.
constexpr long kCept[40] = {26965, 26975, 26985, 27005, 27015, 27025, 27035, 27055, 27065, 27075,
                            27085, 27105, 27115, 27125, 27135, 27155, 27165, 27175, 27185, 27205,
                            27215, 27225, 27255, 27235, 27245, 27265, 27275, 27285, 27295, 27305,
                            27315, 27325, 27335, 27345, 27355, 27365, 27375, 27385, 27395, 27405};

struct Expected {
    const char* id;
    int bank;
    int group;      // where the plan is tried
    long rxHz[40];  // by slot; 0 past the plan's end
    const char* mode;
    long toleranceHz = 0;  // the UK plan's 12.5 Hz past what four decimals show
};

std::vector<Expected> expectations() {
    std::vector<Expected> all;
    const auto fill = [](Expected e, auto hz) {
        for (int i = 0; i < 40; ++i) e.rxHz[i] = hz(i);
        return e;
    };
    all.push_back(fill(Expected{"cept-40-fm", kHfBank, 1, {}, "FM"}, [](int i) { return kCept[i] * 1000; }));
    all.push_back(fill(Expected{"us-40-am", kHfBank, 2, {}, "AM"}, [](int i) { return kCept[i] * 1000; }));
    // Poland: the CEPT channels 5 kHz lower.
    all.push_back(fill(Expected{"poland-40-am", kHfBank, 3, {}, "AM"}, [](int i) { return (kCept[i] - 5) * 1000; }));
    all.push_back(fill(Expected{"poland-40-fm", kHfBank, 4, {}, "FM"}, [](int i) { return (kCept[i] - 5) * 1000; }));
    // Bundesnetzagentur Vfg 21/2021: channel 41 at 26.565 MHz, then every 10 kHz to 80.
    all.push_back(fill(Expected{"germany-41-80", kHfBank, 5, {}, "FM"}, [](int i) { return 26565000L + i * 10000L; }));
    // MPT 1320 (27/81): channel 1 at 27.60125 MHz, then every 10 kHz to 40.
    Expected uk =
        fill(Expected{"uk-27-81", kHfBank, UkGroup(kHfBank), {}, "FM"}, [](int i) { return 27601250L + i * 10000L; });
    uk.toleranceHz = 50;
    all.push_back(uk);
    // IARU Region 1 HF band plan: 29.600 MHz FM calling, repeater outputs 29.620 to 29.690
    // MHz every 10 kHz (their inputs 100 kHz lower come from the radio's Tx Offset).
    Expected tenMetres{"10m-fm-r1", kHamBank, 1, {}, "FM"};
    tenMetres.rxHz[0] = 29600000;
    for (int i = 0; i < 8; ++i) tenMetres.rxHz[i + 1] = 29620000 + i * 10000;
    all.push_back(tenMetres);
    return all;
}

TEST(ChannelPlans, EveryShippedPlanHoldsTheChannelsOfWhatItFollows) {
    const std::vector<ChannelPlan> plans = shipped();
    const std::vector<Expected> all = expectations();
    ASSERT_EQ(plans.size(), all.size());
    for (const Expected& e : all) {
        SCOPED_TRACE(e.id);
        const ChannelPlan* plan = FindChannelPlan(plans, e.id);
        ASSERT_NE(plan, nullptr);
        EXPECT_FALSE(plan->follows[0].empty());
        EXPECT_FALSE(plan->follows[1].empty());
        EXPECT_FALSE(plan->name[1].empty()) << "a Chinese name";
        Document doc = factoryDocument();
        const PlanApplied result = ApplyChannelPlan(*plan, doc, e.bank, e.group, false, kEnglish);
        ASSERT_TRUE(result.ok()) << (result.refusals.empty() ? "" : result.refusals.front());
        for (int slot = 1; slot <= 40; ++slot) {
            const ChannelData& ch = doc.Store(e.bank, e.group, slot);
            const long rx = e.rxHz[slot - 1];
            if (rx == 0) {
                EXPECT_EQ(ch.Valid, 0) << "slot " << slot;
                continue;
            }
            ASSERT_EQ(ch.Valid, 1) << "slot " << slot;
            EXPECT_NEAR(hertz(ch.RxFreq), rx, e.toleranceHz) << "slot " << slot;
            EXPECT_EQ(ModeText(ch.Mode), e.mode) << "slot " << slot;
            // A repeater channel is its output with REP "-", as the details panel sets it: the
            // radio sends Tx Offset lower.
            const bool repeater = std::string_view(e.id) == "10m-fm-r1" && slot > 1;
            EXPECT_NEAR(hertz(ch.TxFreq), rx, e.toleranceHz) << "slot " << slot;
            EXPECT_EQ(ch.RepOn != 0, repeater) << "slot " << slot;
            if (repeater) {
                EXPECT_EQ(ch.RepShift, 2) << "slot " << slot;
            }
            // The UK group's window greys the UK flag: its channels hold what typing them in gives.
            EXPECT_EQ(ch.UkEnable, 0) << "slot " << slot;
            // Not public: a public channel would transmit the options' public mode instead.
            EXPECT_EQ(ch.Public, 0) << "slot " << slot;
        }
        EXPECT_EQ(doc.Settings.Options.GroupValid[e.bank][e.group], 1) << "the group is switched on";

        // The mode each channel really gets, as the channel sheet prints it: the plan's, even
        // where the options' public mode is another.
        doc.Settings.Options.PubMode = 1;  // AM, as in the factory document
        const ChannelSheet sheet = MakeChannelSheet(doc, "plan.dat", "2026-12-14", kEnglish);
        const std::string title = std::string(kBankNames[static_cast<std::size_t>(e.bank)]) + " · Group " +
                                  std::string(GroupNames(e.bank)[static_cast<std::size_t>(e.group - 1)]) + " · ";
        const auto table = std::find_if(sheet.tables.begin(), sheet.tables.end(),
                                        [&](const SheetTable& t) { return t.title.rfind(title, 0) == 0; });
        ASSERT_NE(table, sheet.tables.end()) << title;
        const auto modeColumn =
            std::find(table->headers.begin(), table->headers.end(), "Mode") - table->headers.begin();
        ASSERT_LT(static_cast<std::size_t>(modeColumn), table->headers.size());
        ASSERT_EQ(table->rows.size(), plan->channels.size());
        for (const auto& row : table->rows) EXPECT_EQ(row[static_cast<std::size_t>(modeColumn)], e.mode) << row[0];
    }
}

// A plan carries the radio-wide settings its channels need, set in the same step; repeater
// channels that take the document's offset are told of; the UK flag is kept where the
// window lets it be chosen.
TEST(ChannelPlans, RadioWideSettingsAndWhatTheUserIsTold) {
    const std::vector<ChannelPlan> plans = shipped();
    const ChannelPlan& tenMetres = *FindChannelPlan(plans, "10m-fm-r1");
    EXPECT_EQ(tenMetres.settingsIn(kEnglish), "Tx Offset 0.1000 MHz");
    Document doc = factoryDocument();
    doc.Settings.TxOffset = 100;  // 0.0100 MHz
    PlanApplied result = ApplyChannelPlan(tenMetres, doc, kHamBank, 1, false, kEnglish);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(doc.Settings.TxOffset, 1000);
    EXPECT_EQ(result.notices, std::vector<std::string>{"Tx Offset set to 0.1000 MHz, as its repeater channels need."});

    // A plan of repeater channels without the setting says what they transmit.
    test::TempDir dir;
    const std::string own = "Channel,RxMHz,TxMHz,Mode,Rep,RepShift\n1,29.6200,29.6200,FM,On,-\n";
    const auto plan = ReadChannelPlan(own, dir / "club.csv", kEnglish);
    ASSERT_TRUE(plan);
    doc = factoryDocument();
    doc.Settings.TxOffset = 100;
    result = ApplyChannelPlan(*plan, doc, kHamBank, 2, false, kEnglish);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(doc.Settings.TxOffset, 100);
    EXPECT_EQ(result.notices, std::vector<std::string>{"Its repeater channels (REP) transmit 0.0100 MHz (Tx Offset, in "
                                                       "Option Features) away from what they receive."});
    EXPECT_EQ(doc.Store(kHamBank, 2, 1).Public, 0) << "a plan without a Public column makes no public channel";

    // Settings a plan cannot make are no plan.
    std::string why;
    EXPECT_FALSE(ReadChannelPlan("# TxOffset: 7\n" + own, dir / "far.csv", kEnglish, &why));
    EXPECT_EQ(why, "TxOffset: \"7\" is no offset in MHz (0.0001 to 5.0000).");

    // In the HF memory group the UK flag is the user's choice, and the UK plan makes it.
    doc = factoryDocument();
    ASSERT_TRUE(
        ApplyChannelPlan(*FindChannelPlan(plans, "uk-27-81"), doc, kHfBank, MemoryGroup(kHfBank), false, kEnglish)
            .ok());
    EXPECT_EQ(doc.Store(kHfBank, MemoryGroup(kHfBank), 1).UkEnable, 1);
}

TEST(ChannelPlans, APlanThatDoesNotFitIsRefusedWithItsReasonsAndChangesNothing) {
    const std::vector<ChannelPlan> plans = shipped();
    struct Case {
        const char* plan;
        int bank;
        int group;
        const char* reason;
    };
    const Case cases[] = {
        {"cept-40-fm", kHamBank, 1,
         "CEPT 40 FM, all 40 channels, RxMHz: 26.9650 - 27.4050 is outside the band 28.0000 - 29.7000 MHz."},
        {"uk-27-81", kHfBank, 3, "Its channels are UK channels: they go into the UK group (or MEM) of the HF bank"},
        {"cept-40-fm", kHamBank, VfoGroup(kHamBank), "The plan fills channels up to 40; HAM VFO has 1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plan);
        const Document before = factoryDocument();
        Document doc = before;
        const PlanApplied result =
            ApplyChannelPlan(*FindChannelPlan(plans, c.plan), doc, c.bank, c.group, false, kEnglish);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.refusals.front().rfind(c.reason, 0), 0u) << result.refusals.front();
        EXPECT_EQ(doc, before);
    }
    EXPECT_EQ(PlanRefusedHeading(*FindChannelPlan(plans, "cept-40-fm"), kHamBank, 1, kChinese),
              "频道方案 欧洲 CEPT 40 信道 FM 不适合 HAM A：");
}

// Replacing leaves the plan's channels alone in the group; keeping leaves the channels whose
// slots the plan does not use.
TEST(ChannelPlans, ReplaceOrKeepTheChannelsThePlanDoesNotUse) {
    const ChannelPlan tenMetres = *FindChannelPlan(shipped(), "10m-fm-r1");
    Document base = factoryDocument();
    ChannelData extra = base.Store(kHamBank, 1, 1);
    extra.ChNo = 20;
    extra.Valid = 1;
    extra.RxFreq = "285000";
    extra.TxFreq = "285000";
    base.Store(kHamBank, 1, 20) = extra;
    for (const bool keep : {false, true}) {
        Document doc = base;
        ASSERT_TRUE(ApplyChannelPlan(tenMetres, doc, kHamBank, 1, keep, kEnglish).ok());
        EXPECT_EQ(doc.Store(kHamBank, 1, 20).Valid, keep ? 1 : 0) << (keep ? "kept" : "replaced");
        EXPECT_EQ(hertz(doc.Store(kHamBank, 1, 2).RxFreq), 29620000);
    }
}

// A user's plan: a file the CSV export wrote of one group is a plan named after its file;
// the channels of two groups are no plan.
TEST(ChannelPlans, AnExportedGroupIsAPlanAndTwoGroupsAreNot) {
    test::TempDir dir;
    const std::string one =
        "Bank,Group,Channel,RxMHz,TxMHz,Mode\nHF,A,1,27.1850,27.1850,AM\nHF,A,2,27.2050,27.2050,AM\n";
    std::string why;
    const auto plan = ReadChannelPlan(one, dir / "club.csv", kEnglish, &why);
    ASSERT_TRUE(plan) << why;
    EXPECT_EQ(plan->id, "club");
    EXPECT_EQ(plan->nameIn(kChinese), "club");
    EXPECT_EQ(plan->channels, (std::vector<int>{1, 2}));
    Document doc = factoryDocument();
    ASSERT_TRUE(ApplyChannelPlan(*plan, doc, kHfBank, 7, false, kEnglish).ok());
    EXPECT_EQ(hertz(doc.Store(kHfBank, 7, 2).RxFreq), 27205000);

    const std::string two = one + "HF,B,1,27.1850,27.1850,AM\n";
    EXPECT_FALSE(ReadChannelPlan(two, dir / "two.csv", kEnglish, &why));
    EXPECT_EQ(why, "It holds the channels of more than one group (HF A, HF B).");
    EXPECT_FALSE(ReadChannelPlan("# Name: x\nChannel,RxMHz\n1,27.185\n1,27.195\n", dir / "twice.csv", kEnglish, &why));
    EXPECT_EQ(why, "Line 4: channel 1 is given twice.");

    // The user's folder is listed after the shipped one; a file that is no plan is left out.
    std::ofstream(dir / "club.csv") << one;
    std::ofstream(dir / "two.csv") << two;
    const auto plans = LoadChannelPlans(RV38_PLANS, dir.path(), kEnglish);
    ASSERT_FALSE(plans.empty());
    EXPECT_EQ(plans.back().id, "club");
    EXPECT_TRUE(plans.back().own);
    EXPECT_EQ(FindChannelPlan(plans, "two"), nullptr);
}

}  // namespace
}  // namespace rv38
