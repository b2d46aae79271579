#pragma once
// The about windows: title, program version and a one-line description, one window per
// interface language. The Chinese one can also start the system's information tool.

#include <QDialog>
#include <QIcon>
#include <QStringList>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

namespace rv38 {

class Dialogs;

// Starts a program as an independent process; false when it could not be started.
using ProgramStarter = std::function<bool(const QString& program)>;

// Programs looked for on the PATH, in this order, to show system information. There is
// no system-wide record of where such a tool lives, so the first one found is taken.
QStringList DefaultSysInfoTools();

// Starts the first of the candidates that can be found (a name on the PATH or an
// absolute path) with start, QProcess::startDetached when start is empty. When none is
// found or it cannot be started, tells the user "此时系统信息不可用" with an OK button.
// True when a tool was started.
bool StartSysInfo(Dialogs& dialogs, const QStringList& candidates = DefaultSysInfoTools(),
                  const ProgramStarter& start = {});

// The program's icon, in every size it comes in.
QIcon ProgramIcon();

// What both about windows share: the layout and the texts of their language.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* Label1 = nullptr;
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;
    QPushButton* cmdOK = nullptr;

protected:
    // language 1 English, 2 Chinese; withSysInfo adds cmdSysInfo beside cmdOK.
    AboutWindow(int language, bool withSysInfo, const char* name, QWidget* parent);

    QPushButton* sysInfoButton_ = nullptr;

private:
    void Form_Load(int language);
};

// English.
class FrmAbout2 : public AboutWindow {
    Q_OBJECT
public:
    explicit FrmAbout2(QWidget* parent = nullptr);
};

// Chinese, with the system information button.
class frmAbout : public AboutWindow {
    Q_OBJECT
public:
    explicit frmAbout(Dialogs& dialogs, QWidget* parent = nullptr);

    QPushButton* cmdSysInfo = nullptr;

    // Where cmdSysInfo looks for a tool and how it starts it; tests replace both.
    QStringList sysInfoTools = DefaultSysInfoTools();
    ProgramStarter startProgram;

    void cmdSysInfo_Click();

private:
    Dialogs& dialogs_;
};

// Shows the about window of the interface language modally: FrmAbout2 for 1 (English),
// frmAbout for any other value. Returns when the user has closed it.
void ShowAboutWindow(int uiLanguage, Dialogs& dialogs, QWidget* parent);

}  // namespace rv38
