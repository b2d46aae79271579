#pragma once
// The port window: the serial ports the system reports, looked at again every second, and
// the chosen one stored in the settings. Each port shows with the system's description of
// it, and a port this user may not open says so, with what to do about it; what is chosen
// and stored is its name.

#include <QDialog>
#include <functional>
#include <map>
#include <string>

#include "core/link/port.h"
#include "core/link/port_listing.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace rv38 {

struct AppContext;
class IniStore;

class FrmComSet : public QDialog {
    Q_OBJECT
public:
    FrmComSet(AppContext& app, IniStore& settingsFile, PortLister lister, PortNaming naming,
              PortDescriber describer = {}, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QLabel* Label2 = nullptr;  // why the chosen port cannot be opened by this user, and what to do
    QPushButton* CommandOK = nullptr;
    QPushButton* CommandCancel = nullptr;
    QTimer* ReShowComPortTimer = nullptr;

    const PortChoice& choice() const { return choice_; }

    // Handlers, public so tests can run them directly.
    void ReShowComPortTimer_Timer();
    void CommandOK_Click();

private:
    void Form_Load();
    void showChoice();
    void Combo1_Click(int index);
    void showPermission();

    AppContext& app_;
    IniStore& settingsFile_;
    PortLister lister_;
    PortDescriber describer_;
    PortNaming naming_;
    PortChoice choice_;
    std::map<std::string, bool> openable_;  // by port name, for the ports the system described
    bool filling_ = false;
};

}  // namespace rv38
