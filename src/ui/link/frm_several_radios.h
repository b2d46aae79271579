#pragma once
// Program > Write to Several Radios: the live document into every radio ticked in the
// list, all at once, each on its own port with its own confirmation, identity check,
// retries and backup. One row per radio shows its progress and, at the end, how it ended.

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/link/port.h"
#include "core/link/port_listing.h"
#include "ui/support/qt_dialogs.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace rv38 {

struct AppContext;

class FrmSeveralRadios : public QDialog {
    Q_OBJECT
public:
    // `dialogs`: where each radio's messages go (named by its port); message boxes over this
    // window when none is given.
    FrmSeveralRadios(AppContext& app, PortLister lister, PortNaming naming, PortDescriber describer = {},
                     QWidget* parent = nullptr, Dialogs* dialogs = nullptr);
    ~FrmSeveralRadios() override;

    QLabel* Label1 = nullptr;
    QListWidget* PortList = nullptr;  // the ports, each with a check box
    QLabel* Label2 = nullptr;
    QLineEdit* OtherPort = nullptr;  // a device the system does not list (a path)
    QPushButton* CommandAdd = nullptr;
    QCheckBox* CheckVerify = nullptr;
    QTableWidget* Results = nullptr;  // one row per radio: port, progress, model, result, reason
    QPushButton* CommandWrite = nullptr;
    QPushButton* CommandClose = nullptr;

    // The ports ticked, in the list's order.
    std::vector<std::string> checkedPorts() const;
    bool running() const;

    void CommandWrite_Click();
    void CommandAdd_Click();

signals:
    // Every radio of the last write has ended.
    void allFinished();

protected:
    void reject() override;
    bool eventFilter(QObject* watched,
                     QEvent* event) override;  // Escape or Close while radios are written: they are stopped

private:
    struct Radio;
    void addPort(const std::string& name, const std::string& label, bool checked);
    void showRow(const Radio& radio);
    void radioFinished(Radio& radio, bool success);
    void writeEnded();

    AppContext& app_;
    PortNaming naming_;
    QtDialogs boxes_;
    Dialogs& dialogs_;
    std::vector<std::unique_ptr<Radio>> radios_;
};

}  // namespace rv38
