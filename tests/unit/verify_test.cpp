// What verifying a write tells, and how several radios' writes are told apart and summed up.

#include "core/link/verify.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/base/label_tables.h"
#include "core/codec/channel_codec.h"
#include "core/link/ident_check.h"
#include "core/link/several_radios.h"
#include "support/app_fixture.h"
#include "support/fake_dialogs.h"
#include "support/random_document.h"
#include "support/temp_dir.h"

namespace rv38 {
namespace {

RadioImage imageOf(const Document& doc) {
    RadioImage image;
    image.Prepare();
    EncodeAll(doc, image);
    return image;
}

TEST(Verify, TheReadBackIsComparedBlockByBlockAndToldInTheDocumentsWords) {
    const Document written = test::RandomDocument(3);
    const RadioImage sent = imageOf(written);
    const int end = 27072;

    EXPECT_TRUE(CompareReadBack(sent, sent, end, written, kEnglish).equal());

    // A channel the radio holds otherwise: its block, and its frequency as the grid shows it.
    Document other = written;
    other.Store(kHfBank, 1, 1).ChNo = 1;
    other.Store(kHfBank, 1, 1).Valid = 1;
    other.Store(kHfBank, 1, 1).RxFreq = "26965000";
    other.Store(kHfBank, 1, 1).TxFreq = "26965000";
    Document sentDoc = written;
    sentDoc.Store(kHfBank, 1, 1) = other.Store(kHfBank, 1, 1);
    sentDoc.Store(kHfBank, 1, 1).RxFreq = "27185000";
    sentDoc.Store(kHfBank, 1, 1).TxFreq = "27185000";
    const RadioImage sentWithIt = imageOf(sentDoc);
    const VerifyFindings found = CompareReadBack(sentWithIt, imageOf(other), end, written, kEnglish);
    ASSERT_FALSE(found.equal());
    EXPECT_EQ(found.blocks.front() % 16, 0);
    ASSERT_FALSE(found.lines.empty());
    EXPECT_NE(found.lines.front().find("HF A 1, "), std::string::npos) << found.lines.front();
    EXPECT_NE(found.lines.front().find(": sent 27.1850, found 26.9650"), std::string::npos) << found.lines.front();
    const VerifyFindings chinese = CompareReadBack(sentWithIt, imageOf(other), end, written, kChinese);
    EXPECT_NE(chinese.lines.front().find("写入 27.1850，读回 26.9650"), std::string::npos) << chinese.lines.front();

    // A byte no window shows: named by its block. Past the end of the transfer: not looked at.
    RadioImage stray = sent;
    stray.bytes[end - 1] ^= 0xFF;
    const VerifyFindings strayFound = CompareReadBack(sent, stray, end, written, kEnglish);
    ASSERT_EQ(strayFound.blocks, std::vector<int>{end - 16});
    EXPECT_EQ(strayFound.lines, std::vector<std::string>{"the block at 0x69B0"});
    EXPECT_TRUE(CompareReadBack(sent, stray, end - 16, written, kEnglish).equal());

    // A radio that lost everything: the first lines, and how many more.
    RadioImage blank;
    blank.bytes.fill(0xFF);
    const VerifyFindings lost = CompareReadBack(sent, blank, end, written, kEnglish);
    ASSERT_EQ(lost.lines.size(), kVerifyLinesShown + 1);
    EXPECT_EQ(lost.lines.back().rfind("and ", 0), 0u) << lost.lines.back();
}

TEST(SeveralRadios, EachRadioIsNamedAndItsFirstFaultIsItsReason) {
    test::FakeDialogs inner;
    RadioDialogs dialogs("ttyUSB1", kEnglish, inner);
    inner.answer(Answer::OK).answer(Answer::Retry);
    EXPECT_EQ(dialogs.message(Msg::WriteConfirm, "Write data to radio.", Buttons::OKCancel), Answer::OK);
    EXPECT_EQ(dialogs.reason(), "") << "a confirmation is no fault";
    EXPECT_EQ(dialogs.message(Msg::CheckConnection, "Check Connection. Retry or Cancel?", Buttons::RetryCancel),
              Answer::Retry);
    dialogs.message(Msg::WrongModel, "Model type is wrong.");
    EXPECT_EQ(inner.shown.back().text, "ttyUSB1: Model type is wrong.");
    EXPECT_EQ(dialogs.reason(), "The radio did not answer.");

    // A window that shows each radio's end in its table: no box for a good write, one for a fault.
    test::FakeDialogs window;
    RadioDialogs quiet("ttyUSB3", kEnglish, window, /*quietWhenWritten=*/true);
    EXPECT_EQ(quiet.message(Msg::WriteVerified, "Write Data Completed. Verified."), Answer::OK);
    EXPECT_TRUE(window.shown.empty());
    quiet.message(Msg::VerifyFailed, "Write Data Completed, but the radio does not hold what was written.");
    EXPECT_EQ(window.shown.size(), 1u);

    // Another software version cannot take over while other radios are written: told, and No.
    test::FakeDialogs told;
    RadioDialogs version("ttyUSB2", kEnglish, told);
    EXPECT_EQ(version.message(Msg::IncompatibleVersion, "incompatible version.", Buttons::YesNo), Answer::No);
    EXPECT_EQ(told.shown.back().buttons, Buttons::OK);
    // Whether to verify is the whole write's choice: no check box radio by radio.
    bool verify = true;
    MessageRequest confirm{"Write data to radio.", Buttons::OKCancel, Icon::Question, {}, Msg::WriteConfirm};
    confirm.checkBox = "Verify after writing";
    confirm.checked = &verify;
    told.answer(Answer::OK);
    version.message(confirm);
    EXPECT_TRUE(told.shown.back().checkBox.empty());
    EXPECT_EQ(told.shown.back().checked, nullptr);
}

// A radio's reason says what went wrong, never what a prompt asked: each question the write
// raises stands for its fault. Raised as the write raises them, in both languages.
TEST(SeveralRadios, AQuestionIsToldAsTheFaultItStandsFor) {
    using Raise = std::function<void(AppContext&, test::FakeDialogs&)>;
    const Raise noAnswer = [](AppContext& app, test::FakeDialogs& user) {
        user.answer(Answer::Cancel);
        app.ask(Msg::CheckConnection, Buttons::RetryCancel);
    };
    const Raise noAnswerMidway = [](AppContext& app, test::FakeDialogs& user) {
        user.answer(Answer::Cancel);
        app.ask(Msg::CheckConnection, Buttons::OKCancel, Icon::Question);
    };
    // A radio of data version V210, which only V200 handles.
    const Raise otherVersion = [](AppContext& app, test::FakeDialogs&) {
        app.versions.VersionPairs = {{"V300", "V300"}, {"V200", "V200"}, {"V200", "V210"}};
        app.CurrentDataVersion = "V210";
        EXPECT_FALSE(IdentCheck(app, "ZB7171K"));
    };
    const Raise cannotOpen = [](AppContext& app, test::FakeDialogs&) {
        app.ask(Msg::CannotOpenPort, Buttons::OK, Icon::Critical, "The port ttyUSB1 does not exist.");
    };
    struct Case {
        const char* what;
        int language;
        const Raise& raise;
        std::string reason;
    };
    const Case cases[] = {
        {"no answer", kEnglish, noAnswer, "The radio did not answer."},
        {"no answer", kChinese, noAnswer, "电台没有应答。"},
        {"no answer midway", kEnglish, noAnswerMidway, "The radio did not answer."},
        {"no answer midway", kChinese, noAnswerMidway, "电台没有应答。"},
        {"another version", kEnglish, otherVersion,
         "The radio needs another version of the programming software. Firmware version is V2.10, programming "
         "software is V3.00."},
        {"another version", kChinese, otherVersion,
         "电台需要另一版本的写频软件。固件版本为 V2.10，写频软件版本为 V3.00。"},
        {"a statement", kEnglish, cannotOpen, "Cannot Open Communication Port. The port ttyUSB1 does not exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.language == kChinese ? " (Chinese)" : ""));
        test::AppFixture f;
        RadioDialogs radio("ttyUSB1", c.language, f.dialogs);
        AppContext app(radio, *f.app);
        app.UiLanguage = c.language;
        c.raise(app, f.dialogs);
        EXPECT_EQ(radio.reason(), c.reason);
        EXPECT_EQ(radio.reason().find_first_of("?"), std::string::npos);
        EXPECT_EQ(radio.reason().find("？"), std::string::npos);
        // The user still sees the prompt itself, named by its port.
        ASSERT_EQ(f.dialogs.shown.size(), 1u);
        EXPECT_EQ(f.dialogs.shown[0].text.rfind("ttyUSB1: ", 0), 0u) << f.dialogs.shown[0].text;
        EXPECT_TRUE(f.launcher.started.empty());
    }
}

// Ports are one radio when they open one device, however they are spelt: links followed, a
// bare name in /dev, the same name twice. Names that lead nowhere compare as absolute paths.
TEST(SeveralRadios, PortsThatOpenOneDeviceAreOneRadio) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    const std::string link = (dir / "radio").string();
    const std::string chain = (dir / "cable").string();
    fs::create_symlink("/dev/null", link);
    fs::create_symlink(link, chain);
    const std::string file = (dir / "file").string();
    const std::string hardLink = (dir / "hard").string();
    std::ofstream(file) << "x";
    fs::create_hard_link(file, hardLink);
    const std::string missing = (dir / "missing").string();
    struct Case {
        std::string a, b;
        bool same;
    };
    const Case cases[] = {
        {"/dev/null", "/dev/null", true},
        {"/dev/null", link, true},
        {chain, "/dev/null", true},
        {"null", "/dev/null", true},
        {"null", chain, true},
        {file, hardLink, true},
        {missing, missing, true},
        {missing, (dir.path() / "." / "missing").string(), true},
        {"ttyRV38NONE", "/dev/ttyRV38NONE", true},
        {"/dev/null", "/dev/zero", false},
        {chain, "/dev/zero", false},
        {"/dev/null", file, false},
        {missing, (dir / "missing2").string(), false},
        {missing, "/dev/null", false},
        {"radio", link, false},  // a bare name is in /dev, never in the current folder
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameDevice(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(SameDevice(c.b, c.a), c.same) << c.b << " / " << c.a;
    }

    // A bare name opens in /dev, as the serial port opens it; a path as it is.
    for (const auto& [port, device] : std::vector<std::pair<std::string, std::string>>{{"ttyUSB0", "/dev/ttyUSB0"},
                                                                                       {"pts/5", "/dev/pts/5"},
                                                                                       {"/dev/ttyUSB0", "/dev/ttyUSB0"},
                                                                                       {"./radio", "./radio"},
                                                                                       {"../radio", "../radio"}}) {
        EXPECT_EQ(PortDevicePath(port), device) << port;
    }

    using Pair = std::optional<std::pair<std::size_t, std::size_t>>;
    EXPECT_EQ(FirstSameDevice({"/dev/zero", link, missing, "null"}), (Pair{{1, 3}}));
    EXPECT_EQ(FirstSameDevice({"/dev/zero", link, missing}), Pair{});
    EXPECT_EQ(FirstSameDevice({chain}), Pair{});
    EXPECT_EQ(FirstSameDevice({"COM3", "COM4", "com03"}, PortNaming::ComNumbers), (Pair{{0, 2}}));

    EXPECT_EQ(SameDeviceText("/tmp/radio", "/dev/pts/5", kEnglish),
              "/tmp/radio and /dev/pts/5 are the same device. Tick each radio's port once.");
    EXPECT_EQ(SameDeviceText("/tmp/radio", "/dev/pts/5", kChinese),
              "/tmp/radio 和 /dev/pts/5 是同一个设备。每台电台的端口只能勾选一次。");
}

TEST(SeveralRadios, TheTableLinesUpItsColumnsInBothLanguages) {
    const std::vector<RadioResult> results = {
        {"/dev/ttyUSB0", "ZB7171K", true, true, ""},
        {"/dev/ttyUSB1", "ZB7171M", false, false, "Model type is wrong."},
        {"/dev/ttyUSB10", "", false, false, "Cannot Open Communication Port."},
        {"COM3", "ZB7171K", true, false, ""},
    };
    EXPECT_EQ(ResultTable(results, kEnglish), (std::vector<std::string>{
                                                  "PORT           MODEL    RESULT    REASON",
                                                  "/dev/ttyUSB0   ZB7171K  verified",
                                                  "/dev/ttyUSB1   ZB7171M  failed    Model type is wrong.",
                                                  "/dev/ttyUSB10  -        failed    Cannot Open Communication Port.",
                                                  "COM3           ZB7171K  written",
                                              }));
    // Chinese headings take two columns a character.
    const std::vector<std::string> chinese = ResultTable(results, kChinese);
    EXPECT_EQ(chinese[0], "端口           机型     结果    原因");
    EXPECT_EQ(chinese[1], "/dev/ttyUSB0   ZB7171K  已校验");
}

}  // namespace
}  // namespace rv38
