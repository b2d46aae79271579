#include "core/base/label_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rv38 {
namespace {

// Ids of every numbered label the windows ask for.
std::vector<int> numberedIds() {
    std::vector<int> ids{10221, 12014, 29200, 29201};
    for (int id = 29000; id <= 29007; ++id) ids.push_back(id);
    for (int id = 29100; id <= 29113; ++id) ids.push_back(id);
    return ids;
}

void expectBilingual(std::string_view english, std::string_view chinese, const std::string& what) {
    EXPECT_FALSE(english.empty()) << what;
    EXPECT_FALSE(chinese.empty()) << what;
    EXPECT_NE(english, chinese) << what;
}

// Every identity has its row in the catalogue, once (up to the last, kLastMsg).
TEST(LabelTables, EveryMessageExistsInBothLanguages) {
    std::vector<int> rows(static_cast<std::size_t>(kLastMsg) + 1, 0);
    for (Msg msg : AllMessages()) {
        const std::string what = "message " + std::to_string(static_cast<int>(msg));
        ASSERT_LT(static_cast<std::size_t>(msg), rows.size()) << what;
        ++rows[static_cast<std::size_t>(msg)];
        expectBilingual(MessageText(msg, kEnglish), MessageText(msg, kChinese), what);
    }
    for (std::size_t id = 0; id < rows.size(); ++id) EXPECT_EQ(rows[id], 1) << "message " << id;
}

TEST(LabelTables, EveryNumberedLabelExistsInBothLanguages) {
    for (int id : numberedIds())
        expectBilingual(LabelById(id, kEnglish), LabelById(id, kChinese), "id " + std::to_string(id));
}

TEST(LabelTables, SharedCaptionsAndListsExistInBothLanguages) {
    const std::vector<std::pair<const char*, const LabelTable*>> tables{
        {"Close", &kButtonClose},
        {"Help", &kButtonHelp},
        {"OK", &kButtonOK},
        {"Cancel", &kButtonCancel},
        {"File Name", &kFileNameLabel},
        {"port caption", &kComPortCaption},
        {"port label", &kComPortLabel},
        {"language caption", &kLanguageSetupCaption},
        {"language label", &kLanguageModeLabel},
    };
    for (const auto& [what, table] : tables) expectBilingual((*table)[kEnglish], (*table)[kChinese], what);

    const std::vector<std::pair<const char*, const LabelList*>> lists{
        {"options on/off", &kOptionsOnOff},
        {"channel off/on", &kChannelOffOn},
        {"del/add", &kDelAdd},
    };
    for (const auto& [what, list] : lists) {
        for (int entry : {1, 2})
            expectBilingual(list->text(entry, kEnglish), list->text(entry, kChinese),
                            std::string(what) + " entry " + std::to_string(entry));
        EXPECT_NE(list->text(1, kEnglish), list->text(2, kEnglish)) << what;
        for (int entry : {0, 3, -1}) EXPECT_EQ(list->text(entry, kEnglish), "") << what;
    }
    // The option window's pair is capitalised differently from the channel window's.
    EXPECT_EQ(kOptionsOnOff.text(1, kEnglish), "OFF");
    EXPECT_EQ(kChannelOffOn.text(2, kEnglish), "On");
    EXPECT_EQ(MessageText(Msg::WriteCompleted, kEnglish), "Write Data Completed.");
}

TEST(LabelTables, LabelByIdHitsAndMisses) {
    EXPECT_EQ(LabelById(29110, kEnglish), "Eleventh Tone");
    EXPECT_EQ(LabelById(29110, kChinese), "第十一个音");
    EXPECT_EQ(LabelById(29100, kEnglish), "First Tone");
    EXPECT_EQ(LabelById(29113, kChinese), "第十四个音");
    EXPECT_EQ(LabelById(10221, kChinese), "RB音(&R)");
    // Any language other than Chinese reads English.
    for (int language : {0, 1, 3, -1}) EXPECT_EQ(LabelById(29006, language), "&Play");
    // Neighbours of the ranges and unrelated ids are not labels.
    for (int id : {12345, 0, -1, 28999, 29008, 29099, 29114, 29199, 29202, 10220, 12015})
        for (int language : {kEnglish, kChinese}) EXPECT_EQ(LabelById(id, language), "") << id;
}

TEST(LabelTables, LanguageOutsideTheTablesReadsEmpty) {
    for (int language : {0, 3, -1, 100}) {
        EXPECT_EQ(kButtonOK[language], "") << language;
        EXPECT_EQ(MessageText(Msg::FileError, language), "") << language;
    }
    EXPECT_EQ(kButtonOK[kEnglish], "&OK");
    EXPECT_EQ(kButtonOK[kChinese], "确定(&O)");
}

TEST(LabelTables, MessagesWithExactTexts) {
    EXPECT_EQ(MessageText(Msg::ReadConfirm, kEnglish), "Read data from radio.\r\nDo you wish continue?");
    EXPECT_EQ(MessageText(Msg::ReadConfirm, kChinese), "从对讲机读取数据。\r\n是否继续？");
    EXPECT_EQ(MessageText(Msg::WriteConfirm, kEnglish), "Write data to radio.\r\nDo you wish continue?");
    EXPECT_EQ(MessageText(Msg::IncompatibleVersion, kEnglish),
              "incompatible version. It may cause unknown error.To start the corresponding "
              "software version, or not?");
    EXPECT_EQ(MessageText(Msg::IncompatibleVersion, kChinese),
              "版本不兼容，有可能引起未知错误，是否启动对应版本软件？");
    EXPECT_EQ(MessageText(Msg::UnknownDataVersion, kEnglish), "Unknown version Of DataFile!");
    EXPECT_EQ(MessageText(Msg::FailToStartVersion, kChinese), "未能启动，不存在此版本软件！");
    EXPECT_EQ(MessageText(Msg::ConnectionLost, kEnglish), "Connection to the radio was lost.");
    EXPECT_EQ(MessageText(Msg::ConnectionLost, kChinese), "与电台的连接已断开。");
    EXPECT_EQ(MessageText(Msg::UkNeedsFrequency, kEnglish),
              "Require the frequency to be between 27.6012-27.9912 and the last two digits to be 12 in order to "
              "turn on");
    EXPECT_EQ(MessageText(Msg::NotNumeric, kEnglish), "Not IsNumeric");
}

TEST(LabelTables, LanguageNamesAndList) {
    EXPECT_EQ(LanguageName(1), "English");
    EXPECT_EQ(LanguageName(4), "中文");
    for (int index : {0, 5, -1}) EXPECT_EQ(LanguageName(index), "") << index;

    // Single language, English current: one entry, and choosing it keeps English.
    EXPECT_EQ(LanguageListEntries(kEnglish, true), std::vector<std::string_view>{"English"});
    EXPECT_EQ(LanguageListSelection(kEnglish), "English");
    EXPECT_EQ(ChosenLanguage("English", kEnglish), kEnglish);

    // Both languages, Chinese current: the names are written in Chinese.
    EXPECT_EQ(LanguageListEntries(kChinese, false), (std::vector<std::string_view>{"英语", "中文"}));
    EXPECT_EQ(LanguageListSelection(kChinese), "中文");
    EXPECT_EQ(ChosenLanguage("英语", kChinese), kEnglish);
    EXPECT_EQ(ChosenLanguage("中文", kChinese), kChinese);

    // Names of the other language's list, or nothing, choose no language.
    EXPECT_EQ(ChosenLanguage("Chinese", kChinese), 0);
    EXPECT_EQ(ChosenLanguage("", kEnglish), 0);
    EXPECT_EQ(ChosenLanguage("", 0), 0);
}

// Records every message box; any box other than a plain OK box fails the test.
class RecordingDialogs : public Dialogs {
public:
    std::vector<std::string> shown;
    std::vector<std::optional<Msg>> ids;

    Answer message(const MessageRequest& request) override {
        EXPECT_EQ(request.buttons, Buttons::OK) << request.text;
        shown.push_back(request.text);
        ids.push_back(request.id);
        return Answer::OK;
    }
    std::optional<std::string> openFileName(const std::string&, const std::string&) override {
        ADD_FAILURE() << "unexpected open dialog";
        return std::nullopt;
    }
    std::optional<std::string> saveFileName(const std::string&, const std::string&, const std::string&) override {
        ADD_FAILURE() << "unexpected save dialog";
        return std::nullopt;
    }
    using Dialogs::message;
};

TEST(QueuedMessages, ShowsQueuedTextsInOrderThenEmpties) {
    MessageQueue queue;
    RecordingDialogs dialogs;
    ShowQueuedMessages(queue, dialogs);
    EXPECT_TRUE(dialogs.shown.empty());

    QueueMessage(queue, Msg::WrongModel, kEnglish);
    QueueMessage(queue, Msg::WrongModel, kChinese);
    EXPECT_EQ(queue.size(), 2u);
    ShowQueuedMessages(queue, dialogs);
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"Model type is wrong.", "机型类型错误。"}));
    // Each box keeps the identity of its message.
    EXPECT_EQ(dialogs.ids, (std::vector<std::optional<Msg>>{Msg::WrongModel, Msg::WrongModel}));
    EXPECT_TRUE(queue.empty());

    // Nothing is shown twice.
    ShowQueuedMessages(queue, dialogs);
    EXPECT_EQ(dialogs.shown.size(), 2u);
}

TEST(QueuedMessages, DropsTextsBeyondCapacity) {
    MessageQueue queue;
    for (int i = 0; i < 1005; ++i) queue.Queue(std::to_string(i));
    EXPECT_EQ(queue.size(), 1001u);

    RecordingDialogs dialogs;
    queue.ShowAll(dialogs);
    ASSERT_EQ(dialogs.shown.size(), 1001u);
    EXPECT_EQ(dialogs.shown.front(), "0");
    EXPECT_EQ(dialogs.shown.back(), "1000");
    EXPECT_TRUE(queue.empty());

    // Once emptied the queue accepts texts again.
    queue.Queue("again");
    EXPECT_EQ(queue.size(), 1u);
}

TEST(QueuedMessages, TextQueuedWhileShowingWaitsForTheNextRound) {
    struct RequeueingDialogs : RecordingDialogs {
        MessageQueue* queue = nullptr;
        Answer message(const MessageRequest& request) override {
            if (shown.empty()) queue->Queue("raised while showing");
            return RecordingDialogs::message(request);
        }
    } dialogs;
    MessageQueue queue;
    dialogs.queue = &queue;
    queue.Queue("first");
    queue.ShowAll(dialogs);
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"first"});
    EXPECT_EQ(queue.size(), 1u);
    queue.ShowAll(dialogs);
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"first", "raised while showing"}));
}

}  // namespace
}  // namespace rv38
