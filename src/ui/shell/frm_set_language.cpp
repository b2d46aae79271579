#include "ui/shell/frm_set_language.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "core/app/app_context.h"
#include "core/base/ini_store.h"
#include "core/base/label_tables.h"
#include "core/startup/startup.h"
#include "ui/support/qt_text.h"
#include "ui/support/tab_order.h"

namespace rv38 {

FrmSetLanguage::FrmSetLanguage(AppContext& app, IniStore& settings, QWidget* parent)
    : QDialog(parent), app_(app), settings_(settings) {
    setObjectName("FrmSetLanguage");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Combo1 = new QComboBox(this);
    Combo1->setObjectName("Combo1");
    Combo1->setEditable(false);
    Combo1->setMinimumWidth(140);
    Label1->setBuddy(Combo1);
    Combo1->installEventFilter(this);
    Command1 = new QPushButton(this);
    Command1->setObjectName("Command1");
    Command1->setDefault(true);
    Command2 = new QPushButton(this);
    Command2->setObjectName("Command2");

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(Combo1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &FrmSetLanguage::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmSetLanguage::Command2_Click);
    Form_Load();
    KeepTabsInReadingOrder(this);
}

void FrmSetLanguage::Form_Load() {
    const int language = app_.UiLanguage;
    setWindowTitle(qs(kLanguageSetupCaption[language]));
    Label1->setText(qs(kLanguageModeLabel[language]));
    Command1->setText(qs(kButtonOK[language]));
    Command2->setText(qs(kButtonCancel[language]));
    Combo1->clear();
    for (const auto entry : LanguageListEntries(language, app_.SingleLanguage)) Combo1->addItem(qs(entry));
    Combo1->setCurrentIndex(Combo1->findText(qs(LanguageListSelection(language))));
}

// Enter in the list moves on to the next control instead of pressing OK.
bool FrmSetLanguage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Combo1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmSetLanguage::Command1_Click() {
    const std::string chosen = Combo1->currentText().toStdString();
    const int choice = ChosenLanguage(chosen, app_.UiLanguage);
    if (choice != app_.UiLanguage) {
        // The main window compares the two when it is active again and relabels itself.
        app_.ShownLanguage = app_.UiLanguage;
        app_.UiLanguage = static_cast<int16_t>(choice);
    }
    settings_.write(kSettingsSection, "CurrentLanguage", std::to_string(app_.UiLanguage));
    accept();
}

void FrmSetLanguage::Command2_Click() { reject(); }

}  // namespace rv38
