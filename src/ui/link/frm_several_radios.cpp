#include "ui/link/frm_several_radios.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>
#include <map>

#include "core/app/app_context.h"
#include "core/link/link_commands.h"
#include "core/link/link_texts.h"
#include "core/link/several_radios.h"
#include "platform/qt_link_host.h"
#include "ui/support/qt_text.h"
#include "ui/support/tab_order.h"

namespace rv38 {

namespace {
const QString kVerifySetting = QStringLiteral("link/verifyAfterWrite");
enum Column { PortColumn, ProgressColumn, ModelColumn, ResultColumn, ReasonColumn, ColumnCount };
}  // namespace

// One radio of the write: its own conversation, context and port.
struct FrmSeveralRadios::Radio {
    std::string port;
    int row = 0;
    std::unique_ptr<RadioDialogs> dialogs;
    std::unique_ptr<AppContext> app;
    std::unique_ptr<QtLinkHost> host;
    QProgressBar* bar = nullptr;
    bool running = false;
    bool ended = false;  // refused before it started, or finished
    bool verifying = false;
    RadioResult result;
};

FrmSeveralRadios::FrmSeveralRadios(AppContext& app, PortLister lister, PortNaming naming, PortDescriber describer,
                                   QWidget* parent, Dialogs* dialogs)
    : QDialog(parent), app_(app), naming_(naming), boxes_(this), dialogs_(dialogs ? *dialogs : boxes_) {
    setObjectName("FrmSeveralRadios");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const int language = app_.UiLanguage;
    setWindowTitle(qs(kSeveralCaption[language]));
    Label1 = new QLabel(qs(kSeveralPortsLabel[language]), this);
    PortList = new QListWidget(this);
    PortList->setObjectName("PortList");
    Label1->setBuddy(PortList);
    PortList->setAccessibleName(QString(Label1->text()).remove('&'));  // the label above says what it lists
    Label2 = new QLabel(qs(kSeveralOtherLabel[language]), this);
    OtherPort = new QLineEdit(this);
    OtherPort->setObjectName("OtherPort");
    Label2->setBuddy(OtherPort);
    CommandAdd = new QPushButton(qs(kSeveralAdd[language]), this);
    CommandAdd->setObjectName("CommandAdd");
    CheckVerify = new QCheckBox(qs(kVerifyAfterWriting[language]), this);
    CheckVerify->setObjectName("CheckVerify");
    CheckVerify->setChecked(QSettings().value(kVerifySetting, false).toBool());
    Results = new QTableWidget(0, ColumnCount, this);
    Results->setObjectName("Results");
    Results->setTabKeyNavigation(false);  // Tab goes on to the buttons
    Results->setHorizontalHeaderLabels({qs(kSeveralPortColumn[language]), qs(kSeveralProgressColumn[language]),
                                        qs(kSeveralModelColumn[language]), qs(kSeveralResultColumn[language]),
                                        qs(kSeveralReasonColumn[language])});
    Results->setAccessibleName(qs(kSeveralCaption[language]));
    Results->verticalHeader()->hide();
    Results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Results->horizontalHeader()->setStretchLastSection(true);
    Results->setColumnWidth(PortColumn, 160);
    Results->setColumnWidth(ProgressColumn, 140);
    CommandWrite = new QPushButton(qs(kSeveralWrite[language]), this);
    CommandWrite->setObjectName("CommandWrite");
    CommandWrite->setDefault(true);
    CommandClose = new QPushButton(qs(kButtonClose[language]), this);
    CommandClose->setObjectName("CommandClose");

    auto* other = new QHBoxLayout;
    other->addWidget(Label2);
    other->addWidget(OtherPort, 1);
    other->addWidget(CommandAdd);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CommandWrite);
    buttons->addWidget(CommandClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(PortList, 1);
    layout->addLayout(other);
    layout->addWidget(CheckVerify);
    layout->addWidget(Results, 2);
    layout->addLayout(buttons);
    resize(720, 520);

    // The ports as the port window shows them, the one in use ticked.
    std::map<std::string, SerialPortListing> described;
    if (describer) {
        for (SerialPortListing& port : describer()) described.emplace(port.name, std::move(port));
    }
    PortChoice choice;
    choice.load(lister(), app_.port, naming_);
    for (std::size_t i = 0; i < choice.entries.size(); ++i) {
        const std::string& name = choice.entries[i];
        const auto found = described.find(name);
        const std::string label = found == described.end() ? name
                                                           : PortEntryLabel(name, found->second.description,
                                                                            found->second.openable, language);
        addPort(name, label, static_cast<int>(i) == choice.selected);
    }

    connect(CommandWrite, &QPushButton::clicked, this, &FrmSeveralRadios::CommandWrite_Click);
    connect(CommandAdd, &QPushButton::clicked, this, &FrmSeveralRadios::CommandAdd_Click);
    // Enter in the port field adds the port; it must not also press Write.
    OtherPort->installEventFilter(this);
    connect(CommandClose, &QPushButton::clicked, this, &FrmSeveralRadios::reject);
    connect(CheckVerify, &QCheckBox::toggled, this, [](bool on) { QSettings().setValue(kVerifySetting, on); });
    KeepTabsInReadingOrder(this);
}

FrmSeveralRadios::~FrmSeveralRadios() = default;

bool FrmSeveralRadios::eventFilter(QObject* watched, QEvent* event) {
    if (watched == OtherPort && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CommandAdd_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmSeveralRadios::addPort(const std::string& name, const std::string& label, bool checked) {
    auto* item = new QListWidgetItem(QString::fromStdString(label), PortList);
    item->setData(Qt::UserRole, QString::fromStdString(name));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void FrmSeveralRadios::CommandAdd_Click() {
    const std::string name = OtherPort->text().trimmed().toStdString();
    if (name.empty()) return;
    for (int i = 0; i < PortList->count(); ++i) {
        QListWidgetItem* item = PortList->item(i);
        if (item->data(Qt::UserRole).toString().toStdString() == name) {
            item->setCheckState(Qt::Checked);
            OtherPort->clear();
            return;
        }
    }
    addPort(name, name, true);
    OtherPort->clear();
}

std::vector<std::string> FrmSeveralRadios::checkedPorts() const {
    std::vector<std::string> ports;
    for (int i = 0; i < PortList->count(); ++i) {
        const QListWidgetItem* item = PortList->item(i);
        if (item->checkState() == Qt::Checked) ports.push_back(item->data(Qt::UserRole).toString().toStdString());
    }
    return ports;
}

bool FrmSeveralRadios::running() const {
    for (const auto& radio : radios_)
        if (radio->running) return true;
    return false;
}

void FrmSeveralRadios::showRow(const Radio& radio) {
    const int language = app_.UiLanguage;
    const auto set = [&](int column, const std::string& text) {
        auto* item = new QTableWidgetItem(QString::fromStdString(text));
        item->setToolTip(item->text());  // a long reason is cut in its cell
        Results->setItem(radio.row, column, item);
    };
    set(PortColumn, radio.port);
    set(ModelColumn, radio.result.model.empty() ? "-" : radio.result.model);
    const LabelTable& phase = radio.verifying ? kSeveralVerifying : kSeveralWriting;
    const std::string result = radio.running ? std::string(phase[language])
                               : radio.ended ? ResultWord(radio.result, language)
                                             : std::string();
    set(ResultColumn, result);
    set(ReasonColumn, radio.ended && !radio.result.written ? radio.result.reason : std::string());
}

void FrmSeveralRadios::CommandWrite_Click() {
    if (running()) return;
    const std::vector<std::string> ports = checkedPorts();
    if (ports.empty()) return;
    // One radio driven from two ports would have both writes garbled: nothing starts.
    if (const auto same = FirstSameDevice(ports, naming_)) {
        dialogs_.uncataloguedMessage(SameDeviceText(ports[same->first], ports[same->second], app_.UiLanguage),
                                     Buttons::OK, Icon::Warning);
        return;
    }
    radios_.clear();
    Results->setRowCount(static_cast<int>(ports.size()));
    app_.VerifyAfterWrite = CheckVerify->isChecked();
    for (std::size_t i = 0; i < ports.size(); ++i) {
        auto radio = std::make_unique<Radio>();
        radio->port = ports[i];
        radio->row = static_cast<int>(i);
        radio->result.port = ports[i];
        radio->result.reason = kSeveralCancelled[app_.UiLanguage];
        radio->dialogs = std::make_unique<RadioDialogs>(ports[i], app_.UiLanguage, dialogs_, /*quietWhenWritten=*/true);
        radio->app = std::make_unique<AppContext>(*radio->dialogs, app_);
        radio->app->port.portName = ports[i];
        // With COM numbers the port opened is the number, not the name: each radio its own.
        if (naming_ == PortNaming::ComNumbers) radio->app->port.comPort = static_cast<int16_t>(ComNumberOf(ports[i]));
        radio->host = std::make_unique<QtLinkHost>(*radio->app);
        radio->bar = new QProgressBar;
        radio->bar->setRange(0, 100);
        radio->bar->setValue(0);
        Results->setCellWidget(radio->row, ProgressColumn, radio->bar);
        Radio* r = radio.get();
        connect(r->host.get(), &QtLinkHost::progressChanged, this, [this, r](int percent) {
            r->bar->setValue(percent);
            // The radio has said what it is once its blocks move.
            if (r->result.model.empty() && !r->host->engine().state().RadioModel.empty()) {
                r->result.model = r->host->engine().state().RadioModel;
                showRow(*r);
            }
        });
        connect(r->host.get(), &QtLinkHost::verifyStarted, this, [this, r] {
            r->verifying = true;
            r->bar->setValue(0);
            showRow(*r);
        });
        connect(r->host.get(), &QtLinkHost::linkFinished, this, [this, r](bool ok) { radioFinished(*r, ok); });
        showRow(*r);
        radios_.push_back(std::move(radio));
    }
    // Each radio is confirmed in turn, then all of them start together. Until every one has
    // ended the window stays: closing it would leave radios half written.
    CommandWrite->setEnabled(false);
    CommandClose->setEnabled(false);
    for (auto& radio : radios_) {
        radio->running = BeginWrite(*radio->app, radio->host->engine(), *radio->host, naming_);
        if (!radio->running) {
            radio->ended = true;
            if (!radio->dialogs->reason().empty()) radio->result.reason = radio->dialogs->reason();
        }
        showRow(*radio);
    }
    for (auto& radio : radios_) {
        if (radio->running) radio->host->engine().StartLink();
    }
    if (!running()) writeEnded();
}

void FrmSeveralRadios::writeEnded() {
    CommandWrite->setEnabled(true);
    CommandClose->setEnabled(true);
    emit allFinished();
}

void FrmSeveralRadios::radioFinished(Radio& radio, bool success) {
    radio.running = false;
    radio.ended = true;
    radio.verifying = false;
    radio.result.model = radio.host->engine().state().RadioModel;
    radio.result.written = success;
    radio.result.verified = success && radio.app->VerifyAfterWrite;
    radio.result.reason = radio.dialogs->reason();
    if (success) radio.bar->setValue(100);
    showRow(radio);
    if (!running()) writeEnded();
}

void FrmSeveralRadios::reject() {
    if (running()) return;  // Escape while radios are written; each ends by itself
    QDialog::reject();
}

}  // namespace rv38
