#pragma once
// The modal progress window of a read or write: a percentage bar and its text. Showing it
// starts the exchange; the end of the exchange closes it.

#include <QDialog>

class QLabel;
class QProgressBar;

namespace rv38 {

class QtLinkHost;

class FrmProgress : public QDialog {
    Q_OBJECT
public:
    FrmProgress(QtLinkHost& host, int uiLanguage, QWidget* parent = nullptr);

    // Shows the window modally and runs the exchange until it ends.
    void runModal();
    void SetProgressValue(int value);

    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;

protected:
    void reject() override;  // Escape or the close button: asks the exchange to stop

private:
    void Form_Load();

    QtLinkHost& host_;
    int language_;
    bool finished_ = false;
};

}  // namespace rv38
