#include "ui/link/frm_com_set.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "core/app/app_context.h"
#include "core/base/ini_store.h"
#include "core/link/port_reasons.h"
#include "core/startup/startup.h"
#include "ui/support/qt_text.h"
#include "ui/support/tab_order.h"

namespace rv38 {

FrmComSet::FrmComSet(AppContext& app, IniStore& settingsFile, PortLister lister, PortNaming naming,
                     PortDescriber describer, QWidget* parent)
    : QDialog(parent),
      app_(app),
      settingsFile_(settingsFile),
      lister_(std::move(lister)),
      describer_(std::move(describer)),
      naming_(naming) {
    setObjectName("FrmComSet");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Combo1 = new QComboBox(this);
    Combo1->setObjectName("Combo1");
    Combo1->setMinimumWidth(160);
    Label1->setBuddy(Combo1);
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Label2->setWordWrap(true);
    Label2->hide();
    CommandOK = new QPushButton(this);
    CommandOK->setObjectName("CommandOK");
    CommandOK->setDefault(true);
    CommandCancel = new QPushButton(this);
    CommandCancel->setObjectName("CommandCancel");
    ReShowComPortTimer = new QTimer(this);
    ReShowComPortTimer->setInterval(1000);

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(Combo1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CommandOK);
    buttons->addWidget(CommandCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Label2);
    layout->addLayout(buttons);

    connect(Combo1, &QComboBox::activated, this, &FrmComSet::Combo1_Click);
    connect(CommandOK, &QPushButton::clicked, this, &FrmComSet::CommandOK_Click);
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ReShowComPortTimer, &QTimer::timeout, this, &FrmComSet::ReShowComPortTimer_Timer);
    connect(this, &QDialog::finished, ReShowComPortTimer, &QTimer::stop);
    Form_Load();
    KeepTabsInReadingOrder(this);
}

void FrmComSet::Form_Load() {
    const int language = app_.UiLanguage;
    setWindowTitle(qs(kComPortCaption[language]));
    // Wide enough for the whole title beside the title bar's buttons.
    setMinimumWidth(std::max(360, fontMetrics().horizontalAdvance(windowTitle()) * 3 / 2 + 160));
    Label1->setText(qs(kComPortLabel[language]));
    CommandOK->setText(qs(kButtonOK[language]));
    CommandCancel->setText(qs(kButtonCancel[language]));
    choice_.load(lister_(), app_.port, naming_);
    showChoice();
    ReShowComPortTimer->start();
}

void FrmComSet::ReShowComPortTimer_Timer() {
    // Rebuilding the list closes an open drop-down under the user's mouse, and moves the
    // highlight in a closed one: wait until it is closed, and rebuild only for a new set of
    // ports.
    if (Combo1->view()->isVisible()) return;
    if (choice_.refresh(lister_())) showChoice();
}

void FrmComSet::showChoice() {
    // Asked only when the list is rebuilt, not every second.
    std::map<std::string, std::string> descriptions;
    openable_.clear();
    if (describer_) {
        for (const SerialPortListing& port : describer_()) {
            descriptions.emplace(port.name, port.description);
            openable_.emplace(port.name, port.openable);
        }
    }
    filling_ = true;
    Combo1->clear();
    for (const auto& entry : choice_.entries) {
        const auto found = descriptions.find(entry);
        const auto o = openable_.find(entry);
        const std::string label = PortEntryLabel(entry, found == descriptions.end() ? std::string() : found->second,
                                                 o == openable_.end() || o->second, app_.UiLanguage);
        Combo1->addItem(QString::fromStdString(label));
    }
    Combo1->setCurrentIndex(choice_.selected);
    filling_ = false;
    showPermission();
}

void FrmComSet::Combo1_Click(int index) {
    if (filling_) return;
    choice_.pick(index);
    showPermission();
}

void FrmComSet::showPermission() {
    const int index = Combo1->currentIndex();
    const std::string name = index >= 0 && index < static_cast<int>(choice_.entries.size())
                                 ? choice_.entries[static_cast<std::size_t>(index)]
                                 : std::string();
    const auto o = openable_.find(name);
    const bool refused = o != openable_.end() && !o->second;
    Label2->setText(refused
                        ? QString::fromStdString(PortFailureText(PortFailure::NoPermission, name, {}, app_.UiLanguage))
                        : QString());
    Label2->setVisible(refused);
}

void FrmComSet::CommandOK_Click() {
    const SettingWrite write = ApplyPortChoice(choice_, app_.port, naming_);
    if (!write.key.empty()) settingsFile_.write(kSettingsSection, write.key, write.value);
    accept();
}

}  // namespace rv38
