#pragma once
// Every text the user sees exists in English and Chinese. A text is a LabelTable of
// three slots read with the current interface language: 1 English, 2 Chinese. Slot 0 is
// never filled, so a language that was never set reads as an empty text instead of
// falling through to some other slot.
//
// The tables are constant data: filled at compile time, never changed while running.

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/dialogs.h"
#include "core/base/messages.h"

namespace rv38 {

inline constexpr int kEnglish = 1;
inline constexpr int kChinese = 2;

struct LabelTable {
    std::string_view Text[3];

    // Any language outside 1..2 gives an empty text.
    constexpr std::string_view operator[](int language) const {
        return language == kEnglish || language == kChinese ? Text[language] : std::string_view{};
    }
};

// A list whose entries depend on the language: entries are numbered from 1, each entry
// in both languages. An entry outside the list gives an empty text.
struct LabelList {
    LabelTable Entry[2];

    constexpr const LabelTable& operator[](int entry) const {
        return entry == 2 ? Entry[1] : entry == 1 ? Entry[0] : kNone;
    }
    constexpr std::string_view text(int entry, int language) const { return (*this)[entry][language]; }

private:
    static constexpr LabelTable kNone{};
};

// ---- Message catalogue --------------------------------------------------------------

const LabelTable& MessageTable(Msg msg);
// The message in the given language (1 English, 2 Chinese); empty for any other value.
std::string MessageText(Msg msg, int language);
// The same with "%1", "%2", ... replaced by the texts given (a file name, a number).
std::string MessageText(Msg msg, int language, std::initializer_list<std::string_view> fillIns);
std::string MessageText(Msg msg, int language, std::span<const std::string_view> fillIns);
// Every message of the catalogue, in declaration order.
std::span<const Msg> AllMessages();

// ---- Numbered labels of the tone editor and the main window -------------------------

// Language 2 gives the Chinese text, any other value the English text; an id that is not
// in the table gives an empty text.
std::string LabelById(int id, int language);

// ---- Language names and the language window -----------------------------------------

// Index 1..4: "English", "Chinese", "英语", "中文". The names of the two languages
// written in language L are entries 2L-1 and 2L; language L's name in itself is 3L-2.
// Any other index gives an empty text.
std::string_view LanguageName(int index);

// Entries of the language list when the interface is in uiLanguage: only the English
// entry when singleLanguage is on, otherwise both.
std::vector<std::string_view> LanguageListEntries(int uiLanguage, bool singleLanguage);
// The entry the list shows on opening: the current language's name in itself.
std::string_view LanguageListSelection(int uiLanguage);
// The language picked by the list text: 1 or 2, or 0 when the text matches no entry.
int ChosenLanguage(std::string_view listText, int uiLanguage);

extern const LabelTable kLanguageSetupCaption;  // "Language Setup"
extern const LabelTable kLanguageModeLabel;     // "Language Mode"

// ---- Shared captions and lists ------------------------------------------------------

// Buttons that carry the same caption on every window that has them.
extern const LabelTable kButtonClose;   // CommandClose
extern const LabelTable kButtonHelp;    // CommandHelp
extern const LabelTable kButtonOK;      // CommandOK of the port window, Command1 of the language window
extern const LabelTable kButtonCancel;  // CommandCancel, Command2

extern const LabelTable kFileNameLabel;   // "File Name" caption of the main window
extern const LabelTable kComPortCaption;  // port window caption
extern const LabelTable kComPortLabel;    // port window Label1

extern const LabelList kOptionsOnOff;  // options window: 1 "OFF", 2 "ON"
extern const LabelList kChannelOffOn;  // channel window: 1 "Off", 2 "On"
extern const LabelList kDelAdd;        // scan lists: 1 "Del", 2 "Add"

// ---- Deferred messages --------------------------------------------------------------

// Messages raised while the port is busy with an exchange wait here and are shown once
// the exchange has ended.
class MessageQueue {
public:
    static constexpr std::size_t kCapacity = 1001;

    // Appends the message; once the queue holds kCapacity messages, further ones are dropped.
    void Queue(MessageRequest message);
    void Queue(std::string text) { Queue(MessageRequest{std::move(text), Buttons::OK, Icon::None, {}, {}}); }
    // Shows every text in the order queued, each in its own box with an OK button, and
    // leaves the queue empty. Texts queued while the boxes are open wait for the next call.
    void ShowAll(Dialogs& dialogs);

    std::size_t size() const { return messages_.size(); }
    bool empty() const { return messages_.empty(); }

private:
    std::vector<MessageRequest> messages_;
};

// What the exchange and the identification check use: a catalogue message queued in the
// given language, and every queued message shown.
void QueueMessage(MessageQueue& queue, Msg id, int language);
void ShowQueuedMessages(MessageQueue& queue, Dialogs& dialogs);

}  // namespace rv38
