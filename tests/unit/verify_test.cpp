// What verifying a write tells, and how several radios' writes are told apart and summed up.

#include "core/link/verify.h"

#include <gtest/gtest.h>

#include "core/base/label_tables.h"
#include "core/codec/channel_codec.h"
#include "core/link/several_radios.h"
#include "support/fake_dialogs.h"
#include "support/random_document.h"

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
    RadioDialogs dialogs("ttyUSB1", inner);
    inner.answer(Answer::OK).answer(Answer::Retry);
    EXPECT_EQ(dialogs.message(Msg::WriteConfirm, "Write data to radio.", Buttons::OKCancel), Answer::OK);
    EXPECT_EQ(dialogs.reason(), "") << "a confirmation is no fault";
    EXPECT_EQ(dialogs.message(Msg::CheckConnection, "Check Connection. Retry or Cancel?", Buttons::RetryCancel),
              Answer::Retry);
    dialogs.message(Msg::WrongModel, "Model type is wrong.");
    EXPECT_EQ(inner.shown.back().text, "ttyUSB1: Model type is wrong.");
    EXPECT_EQ(dialogs.reason(), "Check Connection. Retry or Cancel?");

    // A window that shows each radio's end in its table: no box for a good write, one for a fault.
    test::FakeDialogs window;
    RadioDialogs quiet("ttyUSB3", window, /*quietWhenWritten=*/true);
    EXPECT_EQ(quiet.message(Msg::WriteVerified, "Write Data Completed. Verified."), Answer::OK);
    EXPECT_TRUE(window.shown.empty());
    quiet.message(Msg::VerifyFailed, "Write Data Completed, but the radio does not hold what was written.");
    EXPECT_EQ(window.shown.size(), 1u);

    // Another software version cannot take over while other radios are written: told, and No.
    test::FakeDialogs told;
    RadioDialogs version("ttyUSB2", told);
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
