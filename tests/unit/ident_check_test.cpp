#include "core/link/ident_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/dialogs.h"
#include "core/base/label_tables.h"
#include "support/app_fixture.h"

namespace rv38 {
namespace {

using namespace std::string_literals;
using Strings = std::vector<std::string>;

// An installation that also has V200, which handles data version V200.
struct IdentFixture : test::AppFixture {
    IdentFixture() {
        app->versions.SoftVersions = {"V300", "V200"};
        app->versions.VersionPairs = {{"V300", "V300"}, {"V200", "V200"}, {"V200", "V210"}};
    }
    // The texts queued for the end of the exchange, shown now.
    Strings queued() {
        const std::size_t before = dialogs.shown.size();
        app->MessageQueue.ShowAll(dialogs);
        Strings out;
        for (std::size_t k = before; k < dialogs.shown.size(); ++k) out.push_back(dialogs.shown[k].text);
        return out;
    }
};

TEST(IdentCheck, TheExpectedModelWithASupportedVersionGoesOnSilently) {
    struct Case {
        std::string expectedModel, version;
    };
    const Case cases[] = {
        {"ZB7171K", "V300"},
        {"ZB7171K\0\0"s, "V300"},  // the expected model is compared up to its NUL
        {"ZB7171K  ", "V300"},
    };
    for (const auto& c : cases) {
        IdentFixture f;
        f.app->RadioModelName = c.expectedModel;
        f.app->CurrentDataVersion = c.version;
        EXPECT_TRUE(IdentCheck(*f.app, "ZB7171K")) << c.expectedModel;
        EXPECT_TRUE(f.dialogs.shown.empty());
        EXPECT_TRUE(f.app->MessageQueue.empty());
        EXPECT_TRUE(f.launcher.started.empty());
    }
}

TEST(IdentCheck, AnotherModelIsRefusedWithAMessageForTheEndOfTheExchange) {
    struct Case {
        std::string radioModel, version;
    };
    const Case cases[] = {
        {"ZB7171M", "V300"}, {"zb7171k", "V300"},  // letter case counts
        {"ZB7171", "V300"},  {"", "V300"},
        {"ZB7171M", "V200"},  // a wrong model is reported before any version question
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radioModel + " " + c.version);
        IdentFixture f;
        f.app->CurrentDataVersion = c.version;
        EXPECT_FALSE(IdentCheck(*f.app, c.radioModel));
        EXPECT_TRUE(f.dialogs.shown.empty()) << "nothing may be shown while the exchange runs";
        EXPECT_TRUE(f.launcher.started.empty());
        EXPECT_EQ(f.queued(), Strings{"Model type is wrong."});
    }

    IdentFixture f;
    f.app->UiLanguage = kChinese;
    EXPECT_FALSE(IdentCheck(*f.app, "ZB7171M"));
    EXPECT_EQ(f.queued(), Strings{"机型类型错误。"});
}

TEST(IdentCheck, AnUnsupportedVersionOffersTheMatchingSoftware) {
    struct Case {
        std::string version;
        Answer answer;
        std::string shown;    // as the question shows it
        std::string started;  // program folder started, "" for none
    };
    const Case cases[] = {
        {"V200", Answer::Yes, "V2.00", "V200"},
        {"V200", Answer::No, "V2.00", ""},
        // Handled by V200 only: this software does not handle it, whatever else does.
        {"V210", Answer::Yes, "V2.10", "V200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version + (c.answer == Answer::Yes ? " Yes" : " No"));
        IdentFixture f;
        f.app->CurrentDataVersion = c.version;
        f.dialogs.answer(c.answer);
        EXPECT_FALSE(IdentCheck(*f.app, "ZB7171K"));

        ASSERT_EQ(f.dialogs.shown.size(), 1u);
        EXPECT_EQ(f.dialogs.shown[0].text, MessageText(Msg::IncompatibleVersion, kEnglish) +
                                               "\r\nFirmware version is " + c.shown +
                                               "\r\nprogramming software is V3.00");
        EXPECT_EQ(f.dialogs.shown[0].buttons, Buttons::YesNo);
        EXPECT_TRUE(f.app->MessageQueue.empty());
        EXPECT_EQ(f.app->CurrentDataVersion, c.version);
        if (c.started.empty()) {
            EXPECT_TRUE(f.launcher.started.empty());
            EXPECT_TRUE(f.launcher.exitCodes.empty());
        } else {
            const auto program = f.dir.path() / "base" / c.started / "rv38";
            EXPECT_EQ(f.launcher.started, Strings{program.string()});
            EXPECT_EQ(f.launcher.exitCodes, std::vector<int>{0});
        }
    }
}

}  // namespace
}  // namespace rv38
