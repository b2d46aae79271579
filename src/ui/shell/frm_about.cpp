/*
 * Builds the two about dialogs on one AboutWindow base. Its constructor creates the icon, title,
 * version, description and separator widgets, lays them out at a fixed size, and then fills the
 * texts through Form_Load in the chosen language. FrmAbout2 is the English variant. frmAbout adds
 * a button that looks for the first system-information program it can find and starts it detached,
 * reporting through Dialogs when none can be started. ShowAboutWindow picks the variant by
 * interface language and runs it modally.
 */
#include "ui/shell/frm_about.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "core/base/dialogs.h"
#include "core/base/label_tables.h"
#include "rv38_version.h"
#include "ui/support/qt_text.h"

namespace rv38 {

namespace {

// Texts of the two windows; the English window reads slot 1, the Chinese one slot 2.
constexpr std::string_view kAppTitle = "RV38";
// The language value indexes these tables directly; slot 0 is left empty.
constexpr LabelTable kAboutCaption{{"", "About RV38", "关于 RV38"}};
constexpr LabelTable kVersionPrefix{{"", "Version ", "版本 "}};
constexpr LabelTable kDescription{{"", "RV38 RADIO PROGRAMMING SOFTWARE", "RV38 对讲机编程软件 "}};
constexpr LabelTable kForModel{{"", "FOR RV38 RADIO", "用于 RV38 机型"}};
// Fixed texts with no language slot: they read the same whatever language is passed.
constexpr std::string_view kSysInfoCaption = "系统信息(&S)...";
constexpr std::string_view kSysInfoUnavailable = "此时系统信息不可用";
constexpr int kIconSize = 48;  // the icon's size in the about windows

// Major, minor and revision in decimal without leading zeros: "3.0.2".
QString versionText() {
    return QStringLiteral("%1.%2.%3").arg(RV38_VERSION_MAJOR).arg(RV38_VERSION_MINOR).arg(RV38_VERSION_PATCH);
}

}  // namespace

// The program's icon, rendered at build time from its drawing (data/icons/rv38.svg) in
// every size the desktop files install.
QIcon ProgramIcon() {
    QIcon icon;
    // Each subdirectory of the resource folder is one size; in name order, each adds its own png,
    // and QIcon chooses the closest size when asked for a pixmap.
    for (const QFileInfo& size : QDir(":/rv38").entryInfoList(QDir::Dirs, QDir::Name)) {
        icon.addFile(QDir(size.filePath()).filePath("apps/rv38.png"));
    }
    return icon;
}

namespace {

QFrame* separator(QWidget* parent, const char* name) {
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

QStringList DefaultSysInfoTools() { return {"hardinfo2", "hardinfo", "kinfocenter", "gnome-system-monitor"}; }

bool StartSysInfo(Dialogs& dialogs, const QStringList& candidates, const ProgramStarter& start) {
    QString program;
    for (const QString& name : candidates) {
        // findExecutable gives an empty string for a name it cannot find, so the loop stops at the
        // first hit.
        program = QStandardPaths::findExecutable(name);
        if (!program.isEmpty()) break;
    }
    // When nothing was found, the check short-circuits before any start; an empty start falls back
    // to startDetached, so the tool outlives the dialog.
    const bool started = !program.isEmpty() && (start ? start(program) : QProcess::startDetached(program, {}));
    if (!started) dialogs.uncataloguedMessage(std::string(kSysInfoUnavailable), Buttons::OK);
    return started;
}

AboutWindow::AboutWindow(int language, bool withSysInfo, const char* name, QWidget* parent) : QDialog(parent) {
    setObjectName(name);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    picIcon = new QLabel(this);
    picIcon->setObjectName("picIcon");
    picIcon->setPixmap(ProgramIcon().pixmap(kIconSize, kIconSize));
    picIcon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    lblTitle = new QLabel(this);
    lblTitle->setObjectName("lblTitle");
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    // One and a half times the default point size: 9 pt becomes 13.5 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    lblTitle->setFont(titleFont);
    lblVersion = new QLabel(this);
    lblVersion->setObjectName("lblVersion");
    lblDescription = new QLabel(this);
    lblDescription->setObjectName("lblDescription");
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Line1 = separator(this, "Line1");
    Line2 = separator(this, "Line2");
    cmdOK = new QPushButton(this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    // Only frmAbout asks for the button; otherwise sysInfoButton_ stays null and the layout check
    // below leaves it out.
    if (withSysInfo) {
        sysInfoButton_ = new QPushButton(this);
        sysInfoButton_->setObjectName("cmdSysInfo");
        sysInfoButton_->setText(qs(kSysInfoCaption));
    }

    auto* texts = new QVBoxLayout;
    texts->addWidget(lblTitle);
    texts->addWidget(lblVersion);
    texts->addSpacing(8);
    texts->addWidget(lblDescription);
    texts->addWidget(Label1);
    auto* top = new QHBoxLayout;
    top->addWidget(picIcon);
    top->addSpacing(12);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    if (sysInfoButton_) buttons->addWidget(sysInfoButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Line1);
    layout->addWidget(Line2);
    layout->addLayout(buttons);
    // SetFixedSize sizes the dialog to its contents and keeps the user from resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    // Form_Load sets text on every widget, so it runs only after all of them exist.
    Form_Load(language);
}

void AboutWindow::Form_Load(int language) {
    setWindowTitle(qs(kAboutCaption[language]));
    lblTitle->setText(qs(kAppTitle));
    lblVersion->setText(qs(kVersionPrefix[language]) + versionText());
    lblDescription->setText(qs(kDescription[language]));
    Label1->setText(qs(kForModel[language]));
    cmdOK->setText(qs(kButtonOK[language]));
}

FrmAbout2::FrmAbout2(QWidget* parent) : AboutWindow(kEnglish, false, "FrmAbout2", parent) {}

frmAbout::frmAbout(Dialogs& dialogs, QWidget* parent)
    : AboutWindow(kChinese, true, "frmAbout", parent), dialogs_(dialogs) {
    // The base made the button because withSysInfo was true, so cmdSysInfo is not null here.
    cmdSysInfo = sysInfoButton_;
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
}

// The about window stays open whether or not the tool starts.
void frmAbout::cmdSysInfo_Click() { StartSysInfo(dialogs_, sysInfoTools, startProgram); }

void ShowAboutWindow(int uiLanguage, Dialogs& dialogs, QWidget* parent) {
    if (uiLanguage == kEnglish) {
        FrmAbout2 window(parent);
        window.exec();
    } else {
        // Each window lives on the stack: exec blocks until it is closed, and the dialog is
        // destroyed on leaving the branch.
        frmAbout window(dialogs, parent);
        window.exec();
    }
}

}  // namespace rv38
