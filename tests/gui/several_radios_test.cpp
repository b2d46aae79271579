// Verifying a write from the program, and the window that writes several radios at once,
// against real simulators.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include "core/link/several_radios.h"
#include "core/startup/factory_document.h"
#include "platform/qt_link_host.h"
#include "support/app_fixture.h"
#include "support/processes.h"
#include "ui/link/frm_progress.h"
#include "ui/link/frm_several_radios.h"
#include "ui/link/radio_commands.h"

namespace rv38 {
namespace {

void waitFor(const std::function<bool()>& done, int ms = 30000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

struct VerifyFromTheProgram : ::testing::Test {
    test::AppFixture f;
    VerifyFromTheProgram() {
        QSettings().clear();
        MakeDefaultDocument(*f.app);
    }
    ~VerifyFromTheProgram() override { QSettings().clear(); }
};

// The write's confirmation offers to verify, off at first; the choice is kept for the next
// write, and a verified write's progress window names its second phase.
TEST_F(VerifyFromTheProgram, TheConfirmationOffersItAndTheChoiceIsKept) {
    test::Simulator sim(RV38_SIM, {"--idle-exit", "20", "--forget-block", "0"});
    ASSERT_TRUE(sim.running());
    f.app->port.portName = sim.device();
    QtLinkHost host(*f.app);
    RadioCommands commands(*f.app, host, PortNaming::DeviceNames, nullptr);
    std::vector<QString> titles;
    // Looked at once the signal has reached the window too.
    QObject::connect(
        &host, &QtLinkHost::verifyStarted, &host,
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<FrmProgress*>(w)) titles.push_back(progress->windowTitle());
        },
        Qt::QueuedConnection);
    for (const bool tick : {true, false}) {
        f.dialogs.answer(Answer::OK);
        bool finished = false;
        const auto connection = QObject::connect(&host, &QtLinkHost::linkFinished, [&] { finished = true; });
        // The user ticks the box in the confirmation the first time, and leaves it the second.
        f.dialogs.onMessage = [&](const MessageRequest& request) {
            if (request.id != Msg::WriteConfirm) return;
            ASSERT_NE(request.checked, nullptr);
            EXPECT_EQ(*request.checked, !tick) << "off at first, then as left";
            EXPECT_EQ(request.checkBox, "Verify after writing (reads the radio back: takes twice as long)");
            if (tick) *request.checked = true;
        };
        commands.mnuWriteToRadio_Click();
        waitFor([&] { return finished; });
        QObject::disconnect(connection);
        ASSERT_TRUE(finished);
    }
    f.dialogs.onMessage = nullptr;
    EXPECT_TRUE(QSettings().value("link/verifyAfterWrite").toBool());
    EXPECT_EQ(titles, (std::vector<QString>{"Verify data in radio", "Verify data in radio"}));
    EXPECT_EQ(f.dialogs.shown.back().id, Msg::VerifyFailed);
    EXPECT_NE(f.dialogs.shown.back().detail.find("HF A 1"), std::string::npos) << f.dialogs.shown.back().detail;
}

// Three radios ticked (one from the list, two typed in), verify on: the good one is
// verified, the one that forgets a block and the one of another model fail, each with its
// reason, and none of them stops the others. Enter in the port field only adds the port.
TEST_F(VerifyFromTheProgram, SeveralRadiosAreWrittenAtOnceAndEachRowTellsItsEnd) {
    test::Simulator good(RV38_SIM, {"--idle-exit", "20"});
    test::Simulator forgets(RV38_SIM, {"--idle-exit", "20", "--forget-block", "0"});
    test::Simulator other(RV38_SIM, {"--idle-exit", "20", "--model", "ZB7171M"});
    for (auto* sim : {&good, &forgets, &other}) ASSERT_TRUE(sim->running());
    f.app->port.portName = good.device();
    FrmSeveralRadios window(
        *f.app, [] { return std::vector<std::string>{"ttyS0"}; }, PortNaming::DeviceNames, {}, nullptr, &f.dialogs);
    window.show();
    EXPECT_EQ(window.checkedPorts(), std::vector<std::string>{good.device()}) << "the port in use, ticked";
    EXPECT_FALSE(window.CheckVerify->isChecked());

    QSignalSpy ended(&window, &FrmSeveralRadios::allFinished);
    window.OtherPort->setFocus();
    QTest::keyClicks(window.OtherPort, QString::fromStdString(forgets.device()));
    QTest::keyClick(window.OtherPort, Qt::Key_Return);
    EXPECT_EQ(ended.count(), 0) << "Enter in the port field pressed Write";
    window.OtherPort->setText(QString::fromStdString(other.device()));
    window.CommandAdd->click();
    EXPECT_EQ(window.checkedPorts(), (std::vector<std::string>{good.device(), forgets.device(), other.device()}));
    window.CheckVerify->click();

    f.dialogs.answer(Answer::OK).answer(Answer::OK).answer(Answer::OK);  // each radio's confirmation
    window.CommandWrite->click();
    EXPECT_FALSE(window.CommandClose->isEnabled()) << "closing would leave radios half written";
    waitFor([&] { return ended.count() > 0; });
    ASSERT_EQ(ended.count(), 1);
    EXPECT_TRUE(window.CommandClose->isEnabled());

    const auto cell = [&](int row, int column) { return window.Results->item(row, column)->text().toStdString(); };
    ASSERT_EQ(window.Results->rowCount(), 3);
    EXPECT_EQ(cell(0, 0), good.device());
    EXPECT_EQ(cell(0, 2), "ZB7171K");
    EXPECT_EQ(cell(0, 3), "verified");
    EXPECT_EQ(cell(1, 3), "failed");
    EXPECT_NE(cell(1, 4).find("does not hold what was written"), std::string::npos) << cell(1, 4);
    EXPECT_EQ(cell(2, 2), "ZB7171M");
    EXPECT_EQ(cell(2, 4), "Model type is wrong.");
    // Each confirmation names its radio, and carries no check box of its own.
    std::vector<std::string> confirmations;
    for (const auto& shown : f.dialogs.shown) {
        if (shown.id != Msg::WriteConfirm) continue;
        confirmations.push_back(shown.text.substr(0, shown.text.find(':')));
        EXPECT_TRUE(shown.checkBox.empty());
    }
    EXPECT_EQ(confirmations, (std::vector<std::string>{good.device(), forgets.device(), other.device()}));
    EXPECT_TRUE(QSettings().value("link/verifyAfterWrite").toBool());
}

// Two ticked entries that open one device, however they are spelt (the port in use and a
// link to it, its bare name), are refused when Write is pressed: a message names both, the
// window stays, and nothing is written until one of them is unticked.
TEST_F(VerifyFromTheProgram, OneRadioTickedTwiceIsRefusedAndNothingIsWritten) {
    test::Simulator sim(RV38_SIM, {"--idle-exit", "20"});
    ASSERT_TRUE(sim.running());
    ASSERT_EQ(sim.device().rfind("/dev/", 0), 0u);
    const std::string link = (f.dir / "radio").string();
    std::filesystem::create_symlink(sim.device(), link);
    f.app->port.portName = sim.device();
    FrmSeveralRadios window(
        *f.app, [] { return std::vector<std::string>{"ttyS0"}; }, PortNaming::DeviceNames, {}, nullptr, &f.dialogs);
    window.show();
    QSignalSpy ended(&window, &FrmSeveralRadios::allFinished);
    const std::string bare = sim.device().substr(5);  // "pts/N"
    for (const std::string& other : {link, bare}) {
        window.OtherPort->setText(QString::fromStdString(other));
        window.CommandAdd->click();
        ASSERT_EQ(window.checkedPorts(), (std::vector<std::string>{sim.device(), other}));
        const std::size_t before = f.dialogs.shown.size();
        window.CommandWrite->click();
        ASSERT_EQ(f.dialogs.shown.size(), before + 1) << other;
        const MessageRequest& refused = f.dialogs.shown.back();
        EXPECT_EQ(refused.text, sim.device() + " and " + other + " are the same device. Tick each radio's port once.");
        EXPECT_EQ(refused.id, std::nullopt);
        EXPECT_EQ(refused.buttons, Buttons::OK);
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.CommandWrite->isEnabled());
        EXPECT_EQ(window.Results->rowCount(), 0);
        EXPECT_EQ(ended.count(), 0);
        window.PortList->item(window.PortList->count() - 1)->setCheckState(Qt::Unchecked);
    }
    // Each radio once: written.
    f.dialogs.answer(Answer::OK);
    window.CommandWrite->click();
    waitFor([&] { return ended.count() > 0; });
    ASSERT_EQ(window.Results->rowCount(), 1);
    EXPECT_EQ(window.Results->item(0, 3)->text().toStdString(), "written");
    EXPECT_EQ(f.dialogs.shown.back().id, Msg::WriteConfirm) << "a good write ends in its row, not a box";
}

// With COM numbers each radio opens the number of its own entry, never the port of the
// settings for all of them; "com3" and "COM3" are one port.
TEST_F(VerifyFromTheProgram, WithComNumbersEachRadioOpensItsOwnPort) {
    f.app->port.comPort = 3;
    FrmSeveralRadios window(
        *f.app,
        [] {
            return std::vector<std::string>{"COM3", "COM4"};
        },
        PortNaming::ComNumbers, {}, nullptr, &f.dialogs);
    window.show();
    window.OtherPort->setText("com3");
    window.CommandAdd->click();
    ASSERT_EQ(window.checkedPorts(), (std::vector<std::string>{"COM3", "com3"}));
    window.CommandWrite->click();
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].text, "COM3 and com3 are the same device. Tick each radio's port once.");
    EXPECT_EQ(window.Results->rowCount(), 0);

    window.PortList->item(2)->setCheckState(Qt::Unchecked);
    window.PortList->item(1)->setCheckState(Qt::Checked);
    QSignalSpy ended(&window, &FrmSeveralRadios::allFinished);
    window.CommandWrite->click();  // no such ports here: each fails to open, naming its own
    waitFor([&] { return ended.count() > 0; });
    ASSERT_EQ(window.Results->rowCount(), 2);
    const auto reason = [&](int row) { return window.Results->item(row, 4)->text().toStdString(); };
    EXPECT_NE(reason(0).find("COM3"), std::string::npos) << reason(0);
    EXPECT_NE(reason(1).find("COM4"), std::string::npos) << reason(1);
}

}  // namespace
}  // namespace rv38
