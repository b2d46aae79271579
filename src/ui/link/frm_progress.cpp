#include "ui/link/frm_progress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "core/link/link_texts.h"
#include "platform/qt_link_host.h"
#include "ui/support/qt_text.h"

namespace rv38 {

FrmProgress::FrmProgress(QtLinkHost& host, int uiLanguage, QWidget* parent)
    : QDialog(parent), host_(host), language_(uiLanguage) {
    setObjectName("FrmProgress");
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMinimumWidth(320);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Label2->setMinimumWidth(40);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(Label1);
    row->addSpacing(1);  // Label1 ends just left of Label2
    row->addWidget(Label2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProgressBar1);
    layout->addLayout(row);

    connect(&host_, &QtLinkHost::progressChanged, this, &FrmProgress::SetProgressValue);
    // A verified write's second phase: the radio read back, the bar from 0 again.
    connect(&host_, &QtLinkHost::verifyStarted, this,
            [this] { setWindowTitle(qs(kProgressCaptionVerify[language_])); });
    connect(&host_, &QtLinkHost::progressClosed, this, [this] {
        finished_ = true;
        accept();
    });
    Form_Load();
}

void FrmProgress::Form_Load() {
    const LinkOp op = host_.engine().state().LinkOperation;
    setWindowTitle(qs((op == LinkOp::Write ? kProgressCaptionWrite : kProgressCaptionRead)[language_]));
    Label1->setText(qs(kProgressLabel[language_]));
    ProgressBar1->setAccessibleName(Label1->text());  // the label under the bar says what it shows
    SetProgressValue(0);
}

void FrmProgress::SetProgressValue(int value) {
    ProgressBar1->setValue(std::clamp(value, 0, 100));
    Label2->setText(QString::number(value) + "%");
}

void FrmProgress::runModal() {
    LinkEngine& engine = host_.engine();
    const LinkOp op = engine.state().LinkOperation;
    if (op == LinkOp::Read || op == LinkOp::Write) engine.StartLink();
    if (!finished_ && engine.running()) exec();
}

void FrmProgress::reject() {
    // The window has no button of its own. Escape and the close box stop the exchange: a
    // read at once, a write under way only after asking, as the radio would be left half
    // written. The exchange closes the window when it ends.
    if (!finished_ && host_.engine().running()) {
        host_.engine().RequestStop();
        return;
    }
    QDialog::reject();
}

}  // namespace rv38
