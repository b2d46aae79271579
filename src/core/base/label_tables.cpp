#include "core/base/label_tables.h"

#include <algorithm>
#include <array>
#include <utility>

namespace rv38 {

namespace {

constexpr LabelTable L(std::string_view english, std::string_view chinese) {
    return LabelTable{{std::string_view{}, english, chinese}};
}

// Texts that are both catalogue messages and entries of a shared list.
constexpr LabelTable kReadCompleted = L("Read Data Completed.", "读取数据完成。");
constexpr LabelTable kWriteCompleted = L("Write Data Completed.", "写入数据完成。");

// One row per Msg, in the order of the enumeration. Two-line messages are joined with
// CR LF so that the message box breaks them the same way on every platform.
constexpr std::array kMessages{
    std::pair{Msg::ClearAllData, L("All data will be cleared.", "所有数据将被清空。")},
    std::pair{Msg::DataFile, L("Data File", "数据文件")},
    std::pair{Msg::FileError, L("file error.", "文件错误。")},
    std::pair{Msg::CannotOpenPort, L("Cannot Open Communication Port.", "无法打开通信端口。")},
    std::pair{Msg::ConnectionLost, L("Connection to the radio was lost.", "与电台的连接已断开。")},
    std::pair{Msg::ReadConfirm,
              L("Read data from radio.\r\nDo you wish continue?", "从对讲机读取数据。\r\n是否继续？")},
    std::pair{Msg::WriteConfirm,
              L("Write data to radio.\r\nDo you wish continue?", "向对讲机写入数据。\r\n是否继续？")},
    std::pair{Msg::SaveModified, L("File has been modify,save it now?", "当前文件已被修改，是否现在保存？")},
    std::pair{Msg::OverwriteFile, L("file will be Overwrite,Continue?", "文件将被覆盖，是否继续？")},
    std::pair{Msg::CheckConnection, L("Check Connection. Retry or Cancel?", "检测连接。重试或取消？")},
    std::pair{Msg::ReadCompleted, kReadCompleted},
    std::pair{Msg::WriteCompleted, kWriteCompleted},
    std::pair{Msg::WrongModel, L("Model type is wrong.", "机型类型错误。")},
    std::pair{Msg::FrequencyOutOfRange, L("Frequency is out of range.", "频率超出范围。")},
    std::pair{Msg::FirmwareVersionIs, L("Firmware version is", "固件版本为")},
    std::pair{Msg::SoftwareVersionIs, L("programming software is", "写频软件版本为")},
    std::pair{Msg::DataFileVersionIs, L("DataFile version is", "数据文件版本为")},
    std::pair{Msg::IncompatibleVersion, L("incompatible version. It may cause unknown error.To start the "
                                          "corresponding software version, or not?",
                                          "版本不兼容，有可能引起未知错误，是否启动对应版本软件？")},
    std::pair{Msg::FailToStartVersion,
              L("Fail to start the software. This version does not exist.", "未能启动，不存在此版本软件！")},
    std::pair{Msg::UnknownDataVersion, L("Unknown version Of DataFile!", "未能识别的数据版本!")},
    std::pair{Msg::UnexpectedError,
              L("An unexpected error occurred. The document is kept as it is.", "发生意外错误。文档保持不变。")},
    std::pair{Msg::UkNeedsFrequency,
              L("Require the frequency to be between 27.6012-27.9912 and the last two digits to be 12 in order "
                "to turn on",
                "开启前，频率须在 27.6012-27.9912 之间，且最后两位为 12")},
    std::pair{Msg::NotNumeric, L("Not IsNumeric", "不是数字")},
    std::pair{Msg::BackupFailed, L("The backup of this exchange could not be written. The radio and the document "
                                   "are not affected.",
                                   "无法写入本次通信的备份。电台和文档不受影响。")},
    std::pair{Msg::CsvRefused,
              L("Nothing was imported. These values are refused:", "未导入任何内容。以下数值被拒绝：")},
    std::pair{Msg::RecentFileMissing, L("This file no longer exists. It was removed from the recent files:",
                                        "此文件已不存在，已从最近文件列表中移除：")},
    std::pair{Msg::ChannelFileMissing, L("The channel file %1 is missing.", "信道文件 %1 不存在。")},
    std::pair{Msg::ChannelFileUnreadable, L("The channel file %1 cannot be read.", "无法读取信道文件 %1。")},
    // %1 the channel file, %2 the channels it holds, %3 the channels %4 (the data file) counts.
    std::pair{Msg::ChannelFileShort,
              L("%1 holds %2 of the %3 channels %4 counts.", "%1 只有 %4 所记 %3 个信道中的 %2 个。")},
    std::pair{Msg::SaveLeftovers,
              L("A save of this document was interrupted, so its data file and its channel file may come from "
                "different saves. Check the channels before writing them to a radio. The next save removes these "
                "files, which the interrupted save left behind:",
                "此文档的一次保存曾被中断，其数据文件和信道文件可能来自不同的保存。写入电台前请检查信道。"
                "下次保存时将删除中断的保存遗留的以下文件：")},
    std::pair{Msg::WriteProtected, L("%1 is write-protected.", "%1 受写保护。")},
    std::pair{Msg::NotRegularFile, L("%1 is not a regular file.", "%1 不是普通文件。")},
    std::pair{Msg::ReplaceExisting, L("%1 already exists. Replace it?", "%1 已存在。是否替换？")},
    std::pair{Msg::ChangedOnDisk, L("%1 was changed by another program since it was opened. Replace it?",
                                    "%1 在打开后已被其他程序修改。是否替换？")},
    std::pair{Msg::CsvImported, L("%1 imported into %2 (%3).", "已将 %1导入 %2（%3）。")},
    std::pair{Msg::CsvUnchanged, L("The file holds what the document already has. Nothing changed.",
                                   "文件内容与文档已有的相同，未作任何更改。")},
    std::pair{Msg::WriteVerified, L("Write Data Completed. Verified: the radio holds what was written.",
                                    "写入数据完成。已校验：电台中的数据与写入的一致。")},
    std::pair{Msg::VerifyFailed, L("Write Data Completed, but the radio does not hold what was written. "
                                   "Write again, and if this remains, have the radio checked. It differs in:",
                                   "写入数据完成，但电台中的数据与写入的不一致。请重新写入；如仍如此，请检查电台。"
                                   "不一致之处：")},
    std::pair{Msg::VerifyNotRead, L("Write Data Completed, but the radio could not be read back: the write is not "
                                    "verified.",
                                    "写入数据完成，但无法从电台读回：写入未经校验。")},
    std::pair{Msg::WriteBackupIs, L("The document written is in the backup %1", "写入的文档保存在备份 %1 中")},
    std::pair{Msg::PlanRefused, L("The plan %1 does not fit %2:", "频道方案 %1 不适合 %2：")},
    std::pair{Msg::StopWriting, L("Stop writing? The radio will hold part of the new data and part of the old until "
                                  "it is written again.",
                                  "停止写入？在再次写入之前，电台中将是一部分新数据和一部分旧数据。")},
    std::pair{Msg::ReadStopped, L("Reading stopped. The document is as it was.", "已停止读取。文档保持不变。")},
    std::pair{Msg::WriteStoppedEarly, L("Writing stopped before any data was sent. The radio is as it was.",
                                        "写入在发送任何数据之前已停止。电台保持不变。")},
    std::pair{Msg::WritePartial, L("The radio holds part of the new data (up to %1 %). Write again, or write the "
                                   "backup's image to put it back.",
                                   "电台中只有部分新数据（最多 %1 %）。请重新写入，或写入备份的映像加以恢复。")},
    std::pair{Msg::PlanNotices, L("The plan %1 is in %2.", "频道方案 %1 已填入 %2。")},
    std::pair{Msg::BeingSaved, L("%1 is being saved by another program.", "%1 正在被另一个程序保存。")},
    std::pair{
        Msg::CutSaveFound,
        L("A save of %1 was cut off between its files. From that save: %2. From the save before it: %3. Put "
          "back the files as they were before that save?\n\nNo keeps what opened; the files of before are "
          "then kept beside it as %4.",
          "%1 的一次保存在写入各文件之间被中断。来自那次保存：%2。来自之前的保存：%3。是否恢复那次保存之前的文件？"
          "\n\n选择“否”将保留已打开的内容，之前的文件将另存为 %4。")},
    std::pair{Msg::EmptyFile, L("%1 is empty.", "%1 是空文件。")},
    std::pair{Msg::BackupsNotAFolder, L("The backups folder %1 is a file, not a folder: no backup can be kept there.",
                                        "备份文件夹 %1 是一个文件而不是文件夹，无法在其中保存备份。")},
    std::pair{Msg::BackupCannotOpen,
              L("This backup's document cannot be opened. %1 Its radio image can still be written with Write Image "
                "to Radio.",
                "无法打开此备份的文档。%1 仍可用“将映像写入电台”写入其电台映像。")},
};

constexpr bool messagesInEnumOrder() {
    for (std::size_t i = 0; i < kMessages.size(); ++i)
        if (static_cast<std::size_t>(kMessages[i].first) != i) return false;
    return true;
}
static_assert(messagesInEnumOrder(), "catalogue rows must follow the order of Msg");
static_assert(static_cast<std::size_t>(kLastMsg) + 1 == kMessages.size(), "every Msg needs a catalogue row");

constexpr std::array<Msg, kMessages.size()> kAllMessages = [] {
    std::array<Msg, kMessages.size()> all{};
    for (std::size_t i = 0; i < kMessages.size(); ++i) all[i] = kMessages[i].first;
    return all;
}();

struct NumberedLabel {
    int id;
    LabelTable text;
};

// Sorted by id for the binary search in LabelById. 10221 and 12014 are the menu and tree
// entries of the main window; the 29xxx ids belong to the tone window.
constexpr std::array kNumberedLabels{
    NumberedLabel{10221, L("&Roger Beep", "RB音(&R)")}, NumberedLabel{12014, L("Roger Beep", "RB音")},
    NumberedLabel{29000, L("Roger Beep", "RB音")}, NumberedLabel{29001, L("RB Tone", "RB音")},
    NumberedLabel{29002, L("Recycle Times", "循环次数")}, NumberedLabel{29003, L("Inter Time[ms]", "间隔时间[ms]")},
    NumberedLabel{29004, L("Frequency[Hz]", "频率[Hz]")}, NumberedLabel{29005, L("Tone Long[ms]", "音长[ms]")},
    NumberedLabel{29006, L("&Play", "播放(&P)")}, NumberedLabel{29007, L("&Stop", "停止(&S)")},
    // Row labels of the fourteen steps of a roger-beep sequence.
    NumberedLabel{29100, L("First Tone", "第一个音")}, NumberedLabel{29101, L("Second Tone", "第二个音")},
    NumberedLabel{29102, L("Third Tone", "第三个音")}, NumberedLabel{29103, L("Fourth Tone", "第四个音")},
    NumberedLabel{29104, L("Fifth Tone", "第五个音")}, NumberedLabel{29105, L("Sixth Tone", "第六个音")},
    NumberedLabel{29106, L("Seventh Tone", "第七个音")}, NumberedLabel{29107, L("Eighth Tone", "第八个音")},
    NumberedLabel{29108, L("Ninth Tone", "第九个音")}, NumberedLabel{29109, L("Tenth Tone", "第十个音")},
    NumberedLabel{29110, L("Eleventh Tone", "第十一个音")}, NumberedLabel{29111, L("Twelfth Tone", "第十二个音")},
    NumberedLabel{29112, L("Thirteenth Tone", "第十三个音")}, NumberedLabel{29113, L("Fourteenth Tone", "第十四个音")},
    NumberedLabel{29200, L("Off", "关")},   // first entry of the repeat list
    NumberedLabel{29201, L("None", "无")},  // first entry of the frequency lists
};

static_assert(std::is_sorted(kNumberedLabels.begin(), kNumberedLabels.end(),
                             [](const NumberedLabel& a, const NumberedLabel& b) { return a.id < b.id; }),
              "LabelById searches the ids in ascending order");

// Entry i is language name i; entry 0 stays empty.
constexpr std::array<std::string_view, 5> kLanguageNames{"", "English", "Chinese", "英语", "中文"};

}  // namespace

// ---- Message catalogue --------------------------------------------------------------

const LabelTable& MessageTable(Msg msg) { return kMessages[static_cast<std::size_t>(msg)].second; }

std::string MessageText(Msg msg, int language) { return std::string(MessageTable(msg)[language]); }

std::string MessageText(Msg msg, int language, std::initializer_list<std::string_view> fillIns) {
    return MessageText(msg, language, std::span(fillIns.begin(), fillIns.size()));
}

std::string MessageText(Msg msg, int language, std::span<const std::string_view> fillIns) {
    const std::string_view text = MessageTable(msg)[language];
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t n = i + 1 < text.size() ? static_cast<std::size_t>(text[i + 1] - '1') : fillIns.size();
        if (text[i] == '%' && n < fillIns.size()) {
            out += fillIns[n];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::span<const Msg> AllMessages() { return kAllMessages; }

// ---- Numbered labels ----------------------------------------------------------------

std::string LabelById(int id, int language) {
    auto it = std::lower_bound(kNumberedLabels.begin(), kNumberedLabels.end(), id,
                               [](const NumberedLabel& label, int key) { return label.id < key; });
    if (it == kNumberedLabels.end() || it->id != id) return {};
    return std::string(it->text[language == kChinese ? kChinese : kEnglish]);
}

// ---- Language names and the language window -----------------------------------------

std::string_view LanguageName(int index) {
    return index >= 1 && index <= 4 ? kLanguageNames[static_cast<std::size_t>(index)] : std::string_view{};
}

std::vector<std::string_view> LanguageListEntries(int uiLanguage, bool singleLanguage) {
    std::vector<std::string_view> entries{LanguageName(2 * uiLanguage - 1)};
    if (!singleLanguage) entries.push_back(LanguageName(2 * uiLanguage));
    return entries;
}

std::string_view LanguageListSelection(int uiLanguage) { return LanguageName(3 * uiLanguage - 2); }

int ChosenLanguage(std::string_view listText, int uiLanguage) {
    // An empty name (a language outside 1..2) must not match an empty list text.
    const std::string_view english = LanguageName(2 * uiLanguage - 1);
    const std::string_view chinese = LanguageName(2 * uiLanguage);
    if (!english.empty() && listText == english) return kEnglish;
    if (!chinese.empty() && listText == chinese) return kChinese;
    return 0;
}

const LabelTable kLanguageSetupCaption = L("Language Setup", "语言设置");
const LabelTable kLanguageModeLabel = L("Language Mode", "语言模式");

// ---- Shared captions and lists ------------------------------------------------------

const LabelTable kButtonClose = L("&Close", "关闭(&C)");
// No key of its own: the editors' Help buttons do nothing, and Alt+H opens the Help menu.
const LabelTable kButtonHelp = L("Help", "帮助");
const LabelTable kButtonOK = L("&OK", "确定(&O)");
const LabelTable kButtonCancel = L("&Cancel", "取消(&C)");

const LabelTable kFileNameLabel = L("File Name", "文件名");
const LabelTable kComPortCaption = L("Communication Port", "通信端口");
const LabelTable kComPortLabel = L("COM", "通信口");

const LabelList kOptionsOnOff{{L("OFF", "关"), L("ON", "开")}};
const LabelList kChannelOffOn{{L("Off", "关"), L("On", "开")}};
const LabelList kDelAdd{{L("Del", "删除"), L("Add", "添加")}};

// ---- Deferred messages --------------------------------------------------------------

void MessageQueue::Queue(MessageRequest message) {
    if (messages_.size() >= kCapacity) return;
    message.buttons = Buttons::OK;
    messages_.push_back(std::move(message));
}

void MessageQueue::ShowAll(Dialogs& dialogs) {
    // Take the messages out first: a handler running while a box is open may queue again.
    std::vector<MessageRequest> pending;
    pending.swap(messages_);
    for (const MessageRequest& message : pending) dialogs.message(message);
}

void QueueMessage(MessageQueue& queue, Msg id, int language) {
    queue.Queue(MessageRequest{MessageText(id, language), Buttons::OK, Icon::None, {}, id});
}

void ShowQueuedMessages(MessageQueue& queue, Dialogs& dialogs) { queue.ShowAll(dialogs); }

}  // namespace rv38
