#pragma once
// The language window: picks the interface language and records it in the settings file.
// The main window takes the new language on when it becomes active again.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace rv38 {

struct AppContext;
class IniStore;

class FrmSetLanguage : public QDialog {
    Q_OBJECT
public:
    FrmSetLanguage(AppContext& app, IniStore& settings, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* Command1 = nullptr;  // OK
    QPushButton* Command2 = nullptr;  // Cancel

    // Handlers, public so tests can run them directly.
    void Command1_Click();
    void Command2_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();

    AppContext& app_;
    IniStore& settings_;
};

}  // namespace rv38
