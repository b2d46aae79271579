// The port window and the progress window with real widgets.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <fstream>

#include "codec/channel_codec.h"
#include "link/frm_com_set.h"
#include "link/frm_progress.h"
#include "link/link_commands.h"
#include "link/radio_commands.h"
#include "model/default_document.h"
#include "platform/qt_link_host.h"
#include "support/app_fixture.h"
#include "support/map_ini.h"
#include "support/processes.h"
#include "support/random_document.h"

namespace rv38 {
namespace {

std::vector<std::string> comboEntries(QComboBox* combo) {
    std::vector<std::string> out;
    for (int i = 0; i < combo->count(); ++i) out.push_back(combo->itemText(i).toStdString());
    return out;
}

TEST(FrmComSetWindow, ListsPortsKeepsTheChoiceAndStoresIt) {
    test::AppFixture f;
    test::MapIni settings;
    std::vector<std::string> ports = {"ttyS0", "ttyUSB0", "ttyUSB1"};
    f.app->port.portName = "ttyUSB1";
    FrmComSet window(*f.app, settings, [&] { return ports; }, PortNaming::DeviceNames);
    EXPECT_EQ(window.windowTitle(), "Communication Port");
    EXPECT_EQ(window.Label1->text(), "COM");
    EXPECT_EQ(window.CommandOK->text(), "&OK");
    EXPECT_EQ(comboEntries(window.Combo1), ports);
    EXPECT_EQ(window.Combo1->currentText(), "ttyUSB1");
    EXPECT_TRUE(window.ReShowComPortTimer->isActive());
    EXPECT_EQ(window.ReShowComPortTimer->interval(), 1000);

    // The user picks another port; it stays chosen while others come and go.
    window.Combo1->setCurrentIndex(1);
    emit window.Combo1->activated(1);
    ports = {"ttyACM0", "ttyS0", "ttyUSB0", "ttyUSB1"};
    window.ReShowComPortTimer_Timer();
    EXPECT_EQ(window.Combo1->currentText(), "ttyUSB0");
    ports = {"ttyS0"};  // unplugged: the first port is shown
    window.ReShowComPortTimer_Timer();
    EXPECT_EQ(window.Combo1->currentText(), "ttyS0");

    window.CommandOK->click();
    EXPECT_EQ(f.app->port.portName, "ttyS0");
    EXPECT_EQ(f.app->port.comPort, 1);
    EXPECT_EQ(settings.writes, (std::vector<test::MapIni::Write>{{"language", "portName", "ttyS0"}}));
    EXPECT_FALSE(window.ReShowComPortTimer->isActive());
}

TEST(FrmComSetWindow, NoPortsAndComNumbers) {
    test::AppFixture f;
    test::MapIni settings;
    f.app->port.comPort = 12;
    FrmComSet numbered(*f.app, settings, [] { return std::vector<std::string>{"COM3", "COM12"}; },
                       PortNaming::ComNumbers);
    EXPECT_EQ(numbered.Combo1->currentText(), "COM12");
    numbered.CommandCancel->click();
    EXPECT_TRUE(settings.writes.empty());

    FrmComSet empty(*f.app, settings, [] { return std::vector<std::string>{}; }, PortNaming::ComNumbers);
    EXPECT_EQ(empty.Combo1->count(), 0);
    empty.CommandOK->click();
    EXPECT_EQ(f.app->port.comPort, 0);
    EXPECT_TRUE(settings.writes.empty()) << "no port chosen: the settings file keeps its value";
}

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
    test::Simulator sim(RV38_SIM, {"--memory", memory.string(), "--idle-exit", "20"});
    ASSERT_TRUE(sim.running());
    f.app->port.portName = sim.device();
    QtLinkHost host(*f.app);
    f.dialogs.answer(Answer::OK);  // the confirmation
    ASSERT_TRUE(BeginRead(*f.app, host.engine(), host, PortNaming::DeviceNames));
    FrmProgress window(host, f.app->UiLanguage);
    EXPECT_EQ(window.windowTitle(), "Read data from radio");
    EXPECT_EQ(window.Label1->text(), "Completion percentage:");
    EXPECT_EQ(window.Label2->text(), "0%");
    std::vector<int> seen;
    QObject::connect(&host, &QtLinkHost::progressChanged, [&](int p) { seen.push_back(p); });
    window.runModal();

    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.ProgressBar1->value(), 100);
    EXPECT_EQ(window.Label2->text(), "100%");
    EXPECT_FALSE(seen.empty());
    EXPECT_EQ(f.dialogs.texts().back(), "Read Data Completed.");
    Document expected = f.app->Snapshot;
    DecodeDocument(radio, expected);
    EXPECT_EQ(f.app->Live, expected);
    EXPECT_FALSE(host.isOpen());
}

TEST_F(ProgressWindow, ClosingTheWindowCancelsTheExchange) {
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
    EXPECT_EQ(f.app->Live, before);
    const auto texts = f.dialogs.texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Read Data Completed."), 0);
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
    EXPECT_TRUE(commands.TimerWrite->isActive());
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(done);
    EXPECT_EQ(f.dialogs.texts().back(), "Write Data Completed.");
    sim.stop();

    RadioImage expected;
    expected.Prepare();
    EncodeAll(f.app->Live, expected);
    const auto bytes = ReadFileBytes(saved).value_or(std::vector<uint8_t>{});
    ASSERT_EQ(bytes.size(), 27072u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), expected.bytes.begin()));
    EXPECT_EQ(bytes[27008 + 8], 0x90) << "the pending edit reached the radio";  // "1" is 0090
}

TEST_F(ProgressWindow, SimulatorGoneMidReadLeavesEverythingAsItWas) {
    const Document before = f.app->Live;
    auto sim = std::make_unique<test::Simulator>(RV38_SIM, std::vector<std::string>{"--memory", memory.string(), "--idle-exit", "20", "--delay", "2"});
    ASSERT_TRUE(sim->running());
    f.app->port.portName = sim->device();
    QtLinkHost host(*f.app);
    f.dialogs.answer(Answer::OK);  // the confirmation
    for (int i = 0; i < 3; ++i) f.dialogs.answer(Answer::Cancel);  // whatever question the cut brings
    ASSERT_TRUE(BeginRead(*f.app, host.engine(), host, PortNaming::DeviceNames));
    FrmProgress window(host, f.app->UiLanguage);
    QTimer::singleShot(300, &window, [&] { sim.reset(); });  // the radio goes away mid-transfer
    QElapsedTimer clock;
    clock.start();
    window.runModal();
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(host.engine().running());
    EXPECT_FALSE(host.isOpen());
    EXPECT_EQ(f.app->Live, before);
    const auto texts = f.dialogs.texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Read Data Completed."), 0);
}

}  // namespace
}  // namespace rv38
