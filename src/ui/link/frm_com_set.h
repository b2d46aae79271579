#pragma once
// The port window: the serial ports the system reports, looked at again every second, and
// the chosen one stored in the settings. Each port shows with the system's description of
// it; what is chosen and stored is its name.

#include <QDialog>
#include <functional>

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
    using PortLister = std::function<std::vector<std::string>()>;
    // What the system tells of its ports, for their descriptions; none without it.
    using PortDescriber = std::function<std::vector<SerialPortListing>()>;
    FrmComSet(AppContext& app, IniStore& settingsFile, PortLister lister, PortNaming naming,
              PortDescriber describer = {}, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QComboBox* Combo1 = nullptr;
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

    AppContext& app_;
    IniStore& settingsFile_;
    PortLister lister_;
    PortDescriber describer_;
    PortNaming naming_;
    PortChoice choice_;
    bool filling_ = false;
};

}  // namespace rv38
