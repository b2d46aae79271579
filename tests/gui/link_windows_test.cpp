// The port window and the progress window with real widgets.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "core/codec/channel_codec.h"
#include "core/files/backups.h"
#include "core/files/document_ranges.h"
#include "core/link/link_commands.h"
#include "core/link/port_reasons.h"
#include "core/model/default_document.h"
#include "core/startup/factory_document.h"
#include "platform/qt_link_host.h"
#include "support/app_fixture.h"
#include "support/map_ini.h"
#include "support/processes.h"
#include "support/random_document.h"
#include "ui/link/frm_com_set.h"
#include "ui/link/frm_progress.h"
#include "ui/link/radio_commands.h"
#include "ui/support/qt_text.h"

namespace rv38 {
namespace {

// The port list comes from the lambda over `ports`, so reassigning `ports` and calling
// ReShowComPortTimer_Timer directly stands in for one tick of the refresh timer without waiting a
// second.
TEST(FrmComSetWindow, ListsPortsKeepsTheChoiceAndStoresIt) {
    test::AppFixture f;
    test::MapIni settings;
    std::vector<std::string> ports = {"ttyS0", "ttyUSB0", "ttyUSB1"};
    f.app->port.portName = "ttyUSB1";
    FrmComSet window(
        *f.app, settings, [&] { return ports; }, PortNaming::DeviceNames);
    EXPECT_EQ(window.windowTitle(), "Communication Port");
    EXPECT_EQ(window.Label1->text(), "COM");
    EXPECT_EQ(window.CommandOK->text(), "&OK");
    EXPECT_EQ(ListEntryTexts(window.Combo1), ports);
    EXPECT_EQ(window.Combo1->currentText(), "ttyUSB1");
    // The window starts its refresh timer on construction, at 1000 ms, and stops it on OK.
    EXPECT_TRUE(window.ReShowComPortTimer->isActive());
    EXPECT_EQ(window.ReShowComPortTimer->interval(), 1000);

    // The user picks another port; it stays chosen while others come and go.
    window.Combo1->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated in Qt, so the signal is emitted by hand to
    // register the index as the user's pick.
    emit window.Combo1->activated(1);
    ports = {"ttyACM0", "ttyS0", "ttyUSB0", "ttyUSB1"};
    // With ttyACM0 added in front, index 1 now holds ttyS0, yet ttyUSB0 stays chosen: the choice
    // follows the port's name, not its row.
    window.ReShowComPortTimer_Timer();
    EXPECT_EQ(window.Combo1->currentText(), "ttyUSB0");
    ports = {"ttyS0"};  // unplugged: the first port is shown
    window.ReShowComPortTimer_Timer();
    EXPECT_EQ(window.Combo1->currentText(), "ttyS0");

    // OK copies the chosen entry into f.app->port and writes one settings entry, section
    // "language", key "portName"; comPort follows the chosen entry, here ttyS0 giving 1.
    window.CommandOK->click();
    EXPECT_EQ(f.app->port.portName, "ttyS0");
    EXPECT_EQ(f.app->port.comPort, 1);
    EXPECT_EQ(settings.writes, (std::vector<test::MapIni::Write>{{"language", "portName", "ttyS0"}}));
    EXPECT_FALSE(window.ReShowComPortTimer->isActive());
}

// The list must hold still while the user has it open: a rebuild closes the drop-down under
// the mouse. It changes only when ports come or go, and then keeps the chosen one.
TEST(FrmComSetWindow, OpenDropDownIsLeftAloneAndTheListChangesOnlyWithThePorts) {
    test::AppFixture f;
    test::MapIni settings;
    std::vector<std::string> ports = {"ttyS0", "ttyUSB0", "ttyUSB1"};
    f.app->port.portName = "ttyUSB0";
    FrmComSet window(
        *f.app, settings, [&] { return ports; }, PortNaming::DeviceNames);
    window.show();
    int rebuilds = 0;
    // Each rebuild clears the combo's model and so emits rowsRemoved; counting those tells a
    // rebuild from a list that was left alone.
    QObject::connect(window.Combo1->model(), &QAbstractItemModel::rowsRemoved, [&] { ++rebuilds; });

    // The same three names in another order count as no change, so no rebuild happens even with
    // the drop-down closed.
    ports = {"ttyUSB1", "ttyS0", "ttyUSB0"};  // the same ports in another order
    window.ReShowComPortTimer_Timer();
    EXPECT_EQ(rebuilds, 0);

    window.Combo1->showPopup();
    ASSERT_TRUE(window.Combo1->view()->isVisible());
    // The first pass keeps the ports; the second drops ttyS0 and ttyUSB1 and adds ttyACM0; in both
    // the open list still shows the three original entries.
    for (const auto& now : {ports, std::vector<std::string>{"ttyACM0", "ttyUSB0"}}) {
        ports = now;
        window.ReShowComPortTimer_Timer();
        EXPECT_TRUE(window.Combo1->view()->isVisible()) << "the drop-down stays open";
        EXPECT_EQ(ListEntryTexts(window.Combo1), (std::vector<std::string>{"ttyS0", "ttyUSB0", "ttyUSB1"}));
    }
    EXPECT_EQ(rebuilds, 0);

    // Once the popup is closed, the next refresh applies the pending {"ttyACM0", "ttyUSB0"} and
    // keeps ttyUSB0 chosen, since it is still present.
    window.Combo1->hidePopup();
    window.ReShowComPortTimer_Timer();
    EXPECT_EQ(ListEntryTexts(window.Combo1), ports);
    EXPECT_EQ(window.Combo1->currentText(), "ttyUSB0");
}

// A port the system does not report (rv38 --port /dev/pts/3, a device path in the settings)
// is still the port in use: the window shows it, and OK without a change stores nothing.
TEST(FrmComSetWindow, ShowsThePortInUse) {
    // Each case names the port in use, the entries the list must hold and the text shown; a name
    // the system lists, bare or as a /dev path, maps to its listed entry, while an unlisted path
    // is appended at the end.
    struct Case {
        const char* portName;
        std::vector<std::string> entries;
        const char* shown;
    };
    const std::vector<std::string> system = {"ttyS0", "ttyUSB0"};
    const Case cases[] = {
        {"/dev/pts/3", {"ttyS0", "ttyUSB0", "/dev/pts/3"}, "/dev/pts/3"},
        {"/dev/ttyUSB0", system, "ttyUSB0"},
        {"ttyUSB0", system, "ttyUSB0"},
    };
    for (const auto& c : cases) {
        test::AppFixture f;
        test::MapIni settings;
        std::vector<std::string> ports = system;
        f.app->port.portName = c.portName;
        FrmComSet window(
            *f.app, settings, [&] { return ports; }, PortNaming::DeviceNames);
        EXPECT_EQ(ListEntryTexts(window.Combo1), c.entries) << c.portName;
        EXPECT_EQ(window.Combo1->currentText().toStdString(), c.shown) << c.portName;
        ports = {"ttyACM0", "ttyS0", "ttyUSB0"};  // a port comes; the one in use stays chosen
        window.ReShowComPortTimer_Timer();
        EXPECT_EQ(window.Combo1->currentText().toStdString(), c.shown) << c.portName;
        window.CommandOK->click();
        // OK without a change keeps portName exactly as given, so "/dev/ttyUSB0" is not rewritten
        // to the listed "ttyUSB0".
        EXPECT_EQ(f.app->port.portName, c.portName);
        EXPECT_TRUE(settings.writes.empty()) << c.portName << ": the port in use is kept, not stored";
    }

    // Choosing another port stores it; the one given for the run can be chosen again.
    test::AppFixture f;
    test::MapIni settings;
    f.app->port.portName = "/dev/pts/3";
    FrmComSet window(
        *f.app, settings, [&] { return system; }, PortNaming::DeviceNames);
    // The entries here are ttyS0, ttyUSB0, /dev/pts/3, so index 1 is ttyUSB0.
    window.Combo1->setCurrentIndex(1);
    emit window.Combo1->activated(1);
    window.CommandOK->click();
    EXPECT_EQ(f.app->port.portName, "ttyUSB0");
    EXPECT_EQ(settings.writes, (std::vector<test::MapIni::Write>{{"language", "portName", "ttyUSB0"}}));
}

// One AppFixture serves both windows, so the second window starts from the comPort the first one
// left unchanged.
TEST(FrmComSetWindow, NoPortsAndComNumbers) {
    test::AppFixture f;
    test::MapIni settings;
    f.app->port.comPort = 12;
    // With PortNaming::ComNumbers the stored comPort 12 selects the "COM12" entry; Cancel then
    // writes nothing.
    FrmComSet numbered(
        *f.app, settings,
        [] {
            return std::vector<std::string>{"COM3", "COM12"};
        },
        PortNaming::ComNumbers);
    EXPECT_EQ(numbered.Combo1->currentText(), "COM12");
    numbered.CommandCancel->click();
    EXPECT_TRUE(settings.writes.empty());

    // An empty port list: OK sets comPort to 0 yet leaves the settings untouched.
    FrmComSet empty(
        *f.app, settings, [] { return std::vector<std::string>{}; }, PortNaming::ComNumbers);
    EXPECT_EQ(empty.Combo1->count(), 0);
    empty.CommandOK->click();
    EXPECT_EQ(f.app->port.comPort, 0);
    EXPECT_TRUE(settings.writes.empty()) << "no port chosen: the settings file keeps its value";
}

// A port this user may not open says so in the list, and when chosen the window says why
// and what to do, as a read would; the whole title shows.
TEST(FrmComSetWindow, APortThisUserMayNotOpenSaysWhatToDo) {
    // The check runs once per interface language, with a fresh fixture each time, so the failure
    // text and the title width are tried in both.
    for (const int language : {kEnglish, kChinese}) {
        test::AppFixture f;
        f.app->UiLanguage = static_cast<int16_t>(language);
        test::MapIni settings;
        f.app->port.portName = "ttyUSB0";
        FrmComSet window(
            *f.app, settings,
            [] {
                return std::vector<std::string>{"ttyS0", "ttyUSB0"};
            },
            PortNaming::DeviceNames,
            [] {
                // The last field of each listing is false for ttyS0, the port this user may not
                // open; the entry text "(no permission)" in the next test comes from the same
                // field.
                return std::vector<SerialPortListing>{{"ttyS0", "/dev/ttyS0", "", "", {}, {}, false},
                                                      {"ttyUSB0", "/dev/ttyUSB0", "", "", {}, {}, true}};
            });
        window.show();
        // processEvents lets the shown window lay itself out before Label2's visibility is
        // checked.
        QCoreApplication::processEvents();
        EXPECT_FALSE(window.Label2->isVisible()) << "the chosen port can be opened";
        window.Combo1->setFocus();
        // From ttyUSB0, Key_Up moves the selection to row 0, ttyS0, as a user would.
        QTest::keyClick(window.Combo1, Qt::Key_Up);  // ttyS0
        ASSERT_EQ(window.choice().selected, 0);
        EXPECT_TRUE(window.Label2->isVisible());
        // The hint is the same text a failed read produces for NoPermission, and it names the
        // dialout group, the step the user must take.
        EXPECT_EQ(window.Label2->text().toStdString(),
                  PortFailureText(PortFailure::NoPermission, "ttyS0", {}, language));
        EXPECT_NE(window.Label2->text().indexOf("dialout"), -1);
        // The window must be at least as wide as its title in its own font, so the title is not
        // elided.
        EXPECT_GE(window.width(), window.fontMetrics().horizontalAdvance(window.windowTitle()));
    }
}

// Ports show with the system's description; the name alone is chosen and stored.
TEST(FrmComSetWindow, PortsShowTheirDescriptionsAndTheNameIsStored) {
    test::AppFixture f;
    test::MapIni settings;
    std::vector<std::string> ports = {"ttyS0", "ttyUSB0"};
    std::vector<SerialPortListing> described = {
        {"ttyS0", "/dev/ttyS0", "", "", {}, {}, false},
        {"ttyUSB0", "/dev/ttyUSB0", "FT232R USB UART", "FTDI", 0x0403, 0x6001, true}};
    // Counts calls to the description lister, which the window makes when the port names change
    // and not on every tick.
    int asked = 0;
    f.app->port.portName = "/dev/pts/3";
    FrmComSet window(
        *f.app, settings, [&] { return ports; }, PortNaming::DeviceNames,
        [&] {
            ++asked;
            return described;
        });
    // A described port shows as "name — description", an unopenable one as "name (no permission)",
    // and the port in use that the system does not list comes last, undescribed.
    EXPECT_EQ(ListEntryTexts(window.Combo1),
              (std::vector<std::string>{"ttyS0 (no permission)", "ttyUSB0 \u2014 FT232R USB UART", "/dev/pts/3"}));
    window.ReShowComPortTimer_Timer();
    EXPECT_EQ(asked, 1) << "asked again only when the ports change";

    // A port comes: the list is rebuilt with its description.
    ports = {"ttyACM0", "ttyS0", "ttyUSB0"};
    // The new port's description is added before the refresh, so the rebuilt list can show it.
    described.push_back({"ttyACM0", "/dev/ttyACM0", "CDC Radio Cable", "", 0x2341, 0x0043, true});
    window.ReShowComPortTimer_Timer();
    EXPECT_EQ(ListEntryTexts(window.Combo1),
              (std::vector<std::string>{"ttyACM0 \u2014 CDC Radio Cable", "ttyS0 (no permission)",
                                        "ttyUSB0 \u2014 FT232R USB UART", "/dev/pts/3"}));
    EXPECT_EQ(window.Combo1->currentText().toStdString(), "/dev/pts/3");

    // Index 2 is "ttyUSB0 — FT232R USB UART", but only the bare name "ttyUSB0" reaches
    // port.portName and the settings.
    window.Combo1->setCurrentIndex(2);
    emit window.Combo1->activated(2);
    window.CommandOK->click();
    EXPECT_EQ(f.app->port.portName, "ttyUSB0");
    EXPECT_EQ(settings.writes, (std::vector<test::MapIni::Write>{{"language", "portName", "ttyUSB0"}}));
}

// Each test gets a default document and a radio image, filled from random document 21, written to
// radio.img for the simulator to serve as the radio's memory.
struct ProgressWindow : ::testing::Test {
    test::AppFixture f;
    test::TempDir dir;
    std::filesystem::path memory = dir / "radio.img";
    RadioImage radio;

    ProgressWindow() {
        MakeDefaultDocument(*f.app);
        radio.Prepare();
        EncodeAll(test::RandomDocument(21), radio);
        std::ofstream out(memory, std::ios::binary);
        out.write(reinterpret_cast<const char*>(radio.bytes.data()), static_cast<std::streamsize>(radio.bytes.size()));
    }
};

TEST_F(ProgressWindow, ShowsTheProgressOfARealReadAndClosesAtTheEnd) {
    // The simulator serves radio.img and stops after 20 s without traffic, so a test that stalls
    // does not leave it running.
    test::Simulator sim(RV38_SIM, {"--memory", memory.string(), "--idle-exit", "20"});
    ASSERT_TRUE(sim.running());
    f.app->port.portName = sim.device();
    QtLinkHost host(*f.app);
    // BeginRead asks for confirmation first; OK is queued before the call so the exchange starts.
    f.dialogs.answer(Answer::OK);  // the confirmation
    ASSERT_TRUE(BeginRead(*f.app, host.engine(), host, PortNaming::DeviceNames));
    FrmProgress window(host, f.app->UiLanguage);
    EXPECT_EQ(window.windowTitle(), "Read data from radio");
    EXPECT_EQ(window.Label1->text(), "Completion percentage:");
    EXPECT_EQ(window.Label2->text(), "0%");
    std::vector<int> seen;
    QObject::connect(&host, &QtLinkHost::progressChanged, [&](int p) { seen.push_back(p); });
    // runModal returns only once the exchange has ended, so everything after it checks the
    // finished state.
    window.runModal();

    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.ProgressBar1->value(), 100);
    EXPECT_EQ(window.Label2->text(), "100%");
    EXPECT_FALSE(seen.empty());
    EXPECT_EQ(f.dialogs.texts().back(), "Read Data Completed.");
    // The expected document is the snapshot with the radio image decoded over it and brought into
    // range, as a read builds it.
    Document expected = f.app->Snapshot;
    DecodeDocument(radio, expected);
    BringIntoRange(expected);
    EXPECT_EQ(f.app->Live, expected);
    EXPECT_FALSE(host.isOpen());
}

TEST_F(ProgressWindow, ClosingTheWindowCancelsTheExchange) {
    // --delay 3 slows the simulator enough that the close at 200 ms lands mid-read.
    test::Simulator sim(RV38_SIM, {"--memory", memory.string(), "--idle-exit", "20", "--delay", "3"});
    ASSERT_TRUE(sim.running());
    f.app->port.portName = sim.device();
    const Document before = f.app->Live;
    QtLinkHost host(*f.app);
    f.dialogs.answer(Answer::OK);
    ASSERT_TRUE(BeginRead(*f.app, host.engine(), host, PortNaming::DeviceNames));
    FrmProgress window(host, f.app->UiLanguage);
    QTimer::singleShot(200, &window, [&] { window.close(); });
    window.runModal();
    EXPECT_FALSE(host.engine().running());
    EXPECT_FALSE(host.isOpen());
    // A cancelled read must leave the document as it was before the read began.
    EXPECT_EQ(f.app->Live, before);
    EXPECT_EQ(f.dialogs.texts().back(), "Reading stopped. The document is as it was.");
}

TEST_F(ProgressWindow, WriteCommandCommitsPendingEditsBeforeTheRadioIsWritten) {
    const auto saved = dir / "saved.img";
    test::Simulator sim(RV38_SIM, {"--memory", memory.string(), "--idle-exit", "20", "--save", saved.string()});
    ASSERT_TRUE(sim.running());
    f.app->port.portName = sim.device();
    QtLinkHost host(*f.app);
    RadioCommands commands(*f.app, host, PortNaming::DeviceNames, nullptr);
    // An edit still in its editor when the command is chosen.
    commands.commitPendingEdits = [&] { f.app->Live.Settings.Options.PowerOnText = "EDIT1"; };
    f.dialogs.answer(Answer::OK);
    bool done = false;
    QObject::connect(&host, &QtLinkHost::linkFinished, [&](bool ok) { done = ok; });
    commands.mnuWriteToRadio_Click();
    // The menu command starts the write through TimerWrite rather than at once, so the loop below
    // pumps events until linkFinished(true) arrives or 20 s pass.
    EXPECT_TRUE(commands.TimerWrite->isActive());
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(done);
    EXPECT_EQ(f.dialogs.texts().back(), "Write Data Completed.");
    sim.stop();

    // The image expected on the radio is the live document, pending edit included, encoded afresh.
    RadioImage expected;
    expected.Prepare();
    EncodeAll(f.app->Live, expected);
    const auto bytes = ReadFileBytes(saved).value_or(std::vector<uint8_t>{});
    // The simulator's --save file must hold the full 27072 bytes before it is compared byte for
    // byte.
    ASSERT_EQ(bytes.size(), 27072u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), expected.bytes.begin()));
    EXPECT_EQ(bytes[27008 + 8], 0x90) << "the pending edit reached the radio";  // "1" is 0090
}

// A real message box runs the event loop while it is on screen, so whatever the port raised
// meanwhile is delivered then. A few levels deep at most, so a box per queued event shows as
// extra boxes rather than as endless nesting.
class ModalDialogs : public test::FakeDialogs {
public:
    // The answer is recorded through FakeDialogs, then events are pumped for 100 ms as a real
    // modal box would; depth_ stops this after two nested levels, and the using-declaration below
    // keeps the base class's other message overloads visible.
    Answer message(const MessageRequest& request) override {
        const Answer answer = FakeDialogs::message(request);
        if (depth_ < 2) {
            ++depth_;
            processEventsFor(100);
            --depth_;
        }
        return answer;
    }
    using FakeDialogs::message;

    // Pumps events in 10 ms slices until `ms` milliseconds have passed, whether or not anything is
    // pending.
    static void processEventsFor(int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

private:
    int depth_ = 0;
};

// This test builds its own AppContext over ModalDialogs, so the failure message is shown with a
// running event loop as a real box would be.
TEST_F(ProgressWindow, PortThatCannotBeOpenedShowsOneMessage) {
    ModalDialogs dialogs;
    AppContext app(dialogs, f.app->paths);
    // A path inside the empty temporary folder, so opening it fails because the device does not
    // exist.
    app.port.portName = (dir / "ttyNONE").string();
    QtLinkHost host(app);
    EXPECT_FALSE(BeginRead(app, host.engine(), host, PortNaming::DeviceNames));
    // Any message the failed port raised late would appear as a second text here.
    ModalDialogs::processEventsFor(300);  // anything the port still had queued
    ASSERT_EQ(dialogs.texts(), std::vector<std::string>{"Cannot Open Communication Port."});
    EXPECT_NE(dialogs.shown[0].detail.find("does not exist"), std::string::npos) << dialogs.shown[0].detail;
    EXPECT_FALSE(host.engine().running());
}

// Escape and the close box during a write: the question, No by default; No lets the write
// finish, Yes stops it and says what the radio holds, naming the backup, which the backup
// list shows as not completed.
TEST_F(ProgressWindow, EscapeAndTheCloseBoxDuringAWriteAskFirst) {
    // Backups go under the temporary folder, so ListBackups below sees only this test's write.
    f.app->BackupFolder = dir / "backups";
    const std::string question =
        "Stop writing? The radio will hold part of the new data and part of the old until it is written again.";
    struct Case {
        const char* how;
        Answer answer;
    };
    // Escape is answered No and the close box Yes, so both routes to the question and both answers
    // are covered.
    for (const Case c : {Case{"Escape", Answer::No}, Case{"close box", Answer::Yes}}) {
        SCOPED_TRACE(c.how);
        const auto saved = dir / "saved.img";
        ModalDialogs dialogs;
        AppContext app(dialogs, f.app->paths);
        MakeDefaultDocument(app);
        app.BackupFolder = f.app->BackupFolder;
        test::Simulator sim(
            RV38_SIM, {"--memory", memory.string(), "--idle-exit", "20", "--delay", "1", "--save", saved.string()});
        ASSERT_TRUE(sim.running());
        app.port.portName = sim.device();
        QtLinkHost host(app);
        dialogs.answer(Answer::OK);  // the confirmation
        ASSERT_TRUE(BeginWrite(app, host.engine(), host, PortNaming::DeviceNames));
        FrmProgress window(host, app.UiLanguage);
        bool asked = false;
        // Connected with the window as context, so the handler dies with the window; std::exchange
        // lets it act only on the first report at or above 20 %.
        QObject::connect(&host, &QtLinkHost::progressChanged, &window, [&](int percent) {
            if (percent < 20 || std::exchange(asked, true)) return;
            dialogs.answer(c.answer);
            if (c.answer == Answer::No) {
                QTest::keyClick(&window, Qt::Key_Escape);
            } else {
                window.close();
            }
        });
        window.runModal();
        ModalDialogs::processEventsFor(100);
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(host.engine().running());
        sim.stop();
        const auto texts = dialogs.texts();
        // texts[0] is the confirmation, texts[1] the stop question, and the rest is what followed.
        ASSERT_GE(texts.size(), 3u) << testing::PrintToString(texts);
        EXPECT_EQ(texts[1], question);
        EXPECT_EQ(dialogs.shown[1].buttons, Buttons::YesNo);
        const auto backups = ListBackups(app.BackupFolder);
        ASSERT_FALSE(backups.empty());
        RadioImage sent;
        sent.Prepare();
        EncodeAll(app.Live, sent);
        const auto held = ReadFileBytes(saved).value_or(std::vector<uint8_t>{});
        ASSERT_EQ(held.size(), 27072u);
        // Answering No lets the write run to the end: the radio holds the whole image and the
        // backup is marked completed.
        if (c.answer == Answer::No) {
            EXPECT_EQ(texts.back(), "Write Data Completed.");
            EXPECT_TRUE(std::equal(held.begin(), held.end(), sent.bytes.begin())) << "the whole image went in";
            EXPECT_TRUE(backups[0].completed);
        } else {
            ASSERT_EQ(texts.size(), 3u) << testing::PrintToString(texts);
            EXPECT_NE(texts[2].find("The radio holds part of the new data (up to 2"), std::string::npos) << texts[2];
            EXPECT_EQ(dialogs.shown[2].detail,
                      "The document written is in the backup " + backups[0].dataFile().string());
            EXPECT_FALSE(backups[0].completed);
            EXPECT_FALSE(std::equal(held.begin(), held.end(), sent.bytes.begin())) << "the write was stopped";
            // The first 1600 bytes, written before the stop, must already match the sent image.
            EXPECT_TRUE(std::equal(held.begin(), held.begin() + 16 * 100, sent.bytes.begin()));
        }
    }
}

// The radio goes away mid-transfer (the simulator ends, as when the cable is pulled): the
// exchange ends at once with one message of its own, and a read leaves the document alone.
TEST_F(ProgressWindow, LineCutMidTransferShowsOneMessageOfItsOwn) {
    // Each pass builds its own dialogs, context and simulator, so the read and the write start
    // alike.
    for (const bool read : {true, false}) {
        SCOPED_TRACE(read ? "read" : "write");
        ModalDialogs dialogs;
        AppContext app(dialogs, f.app->paths);
        MakeDefaultDocument(app);
        const Document before = app.Live;
        // The simulator is held in a unique_ptr so the timer can destroy it mid-transfer, as a
        // pulled cable would end it.
        auto sim = std::make_unique<test::Simulator>(
            RV38_SIM, std::vector<std::string>{"--memory", memory.string(), "--idle-exit", "20", "--delay", "2"});
        ASSERT_TRUE(sim->running());
        const std::string device = sim->device();
        app.port.portName = device;
        QtLinkHost host(app);
        dialogs.answer(Answer::OK);  // the confirmation; nothing else may ask
        ASSERT_TRUE(read ? BeginRead(app, host.engine(), host, PortNaming::DeviceNames)
                         : BeginWrite(app, host.engine(), host, PortNaming::DeviceNames));
        FrmProgress window(host, app.UiLanguage);
        // --delay 2 keeps the transfer running long enough for the 300 ms cut to land during it.
        QTimer::singleShot(300, &window, [&] { sim.reset(); });
        window.runModal();
        ModalDialogs::processEventsFor(300);

        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(host.engine().running());
        EXPECT_FALSE(host.isOpen());
        const auto texts = dialogs.texts();
        // A write goes on to say what the radio holds.
        ASSERT_EQ(texts.size(), read ? 2u : 3u) << testing::PrintToString(texts);
        EXPECT_EQ(texts[1], "Connection to the radio was lost.");
        if (!read) {
            EXPECT_EQ(dialogs.shown[2].id, std::optional<Msg>(Msg::WritePartial));
        }
        EXPECT_EQ(dialogs.shown[1].icon, Icon::Critical);
        // The detail names the device, so the user can tell which port dropped.
        EXPECT_NE(dialogs.shown[1].detail.find(device), std::string::npos) << dialogs.shown[1].detail;
        if (read) {
            EXPECT_EQ(app.Live, before);
        }
    }
}

// An adapter pulled out during a read: the read ends with the port named and the document
// kept; plugged back in, the next read opens it in the same run and completes.
TEST_F(ProgressWindow, AnUnpluggedAdapterWorksAgainOncePluggedBack) {
    const auto link = dir / "ttyRADIO";
    // The simulator reaches the radio through the --link path, removes it 300 ms in and puts it
    // back 300 ms later, as an adapter unplugged and replugged would.
    test::Simulator sim(RV38_SIM, {"--memory", memory.string(), "--idle-exit", "20", "--link", link.string(),
                                   "--unplug-after", "300", "--replug-after", "300"});
    ASSERT_TRUE(sim.running());
    ModalDialogs dialogs;
    AppContext app(dialogs, f.app->paths);
    MakeDefaultDocument(app);
    const Document before = app.Live;
    app.port.portName = link.string();
    QtLinkHost host(app);
    dialogs.answer(Answer::OK);
    ASSERT_TRUE(BeginRead(app, host.engine(), host, PortNaming::DeviceNames));
    FrmProgress cut(host, app.UiLanguage);
    cut.runModal();
    ModalDialogs::processEventsFor(100);
    // The cut read shows the confirmation and one loss message naming the link path, and leaves
    // the document unchanged.
    ASSERT_EQ(dialogs.texts().size(), 2u) << testing::PrintToString(dialogs.texts());
    EXPECT_EQ(dialogs.texts()[1], "Connection to the radio was lost.");
    EXPECT_NE(dialogs.shown[1].detail.find(link.string()), std::string::npos) << dialogs.shown[1].detail;
    EXPECT_EQ(app.Live, before);

    QElapsedTimer clock;
    clock.start();
    while (!std::filesystem::exists(link) && clock.elapsed() < 10000) ModalDialogs::processEventsFor(50);
    dialogs.answer(Answer::OK);
    ASSERT_TRUE(BeginRead(app, host.engine(), host, PortNaming::DeviceNames));
    FrmProgress again(host, app.UiLanguage);
    again.runModal();
    EXPECT_EQ(dialogs.texts().back(), "Read Data Completed.");
    // The expected result starts from the document kept after the cut, with radio.img decoded over
    // it.
    Document expected = before;
    DecodeDocument(radio, expected);
    BringIntoRange(expected);
    EXPECT_EQ(app.Live, expected);
}

}  // namespace
}  // namespace rv38
