#include "ui/plans/frm_channel_plan.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/app/app_context.h"
#include "core/base/csv_text.h"
#include "core/base/dialogs.h"
#include "core/files/file_io.h"
#include "core/interchange/csv_commands.h"
#include "core/interchange/plan_commands.h"
#include "core/interchange/plan_texts.h"
#include "core/model/bands.h"
#include "core/model/channel_store.h"
#include "ui/support/qt_text.h"
#include "ui/support/tab_order.h"

namespace rv38 {

FrmChannelPlan::FrmChannelPlan(AppContext& app, ShellHost& host, std::filesystem::path shipped,
                               std::filesystem::path own, QWidget* parent)
    : QDialog(parent), app_(app), host_(host), shipped_(std::move(shipped)), own_(std::move(own)) {
    setObjectName("FrmChannelPlan");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const int language = app_.UiLanguage;
    setWindowTitle(qs(kPlanCaption[language]));

    auto* menu = new QMenuBar(this);
    QMenu* file = menu->addMenu(qs(kPlanFileMenu[language]));
    AddPlan = file->addAction(qs(kPlanAdd[language]));
    connect(AddPlan, &QAction::triggered, this, &FrmChannelPlan::AddPlan_Click);

    auto* listLabel = new QLabel(qs(kPlanList[language]), this);
    PlanList = new QListWidget(this);
    PlanList->setObjectName("PlanList");
    listLabel->setBuddy(PlanList);
    PlanList->setAccessibleName(QString(listLabel->text()).remove('&'));
    const auto info = [&](const LabelTable& label, QLabel*& value) {
        auto* name = new QLabel(qs(label[language]), this);
        value = new QLabel(this);
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return name;
    };
    QLabel* regionLabel = info(kPlanRegion, RegionText);
    QLabel* followsLabel = info(kPlanFollows, FollowsText);
    QLabel* noteLabel = info(kPlanNote, NoteText);
    auto* previewLabel = new QLabel(qs(kPlanPreview[language]), this);
    Preview = new QTableWidget(this);
    Preview->setObjectName("Preview");
    Preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Preview->setTabKeyNavigation(false);  // Tab goes on to the buttons
    Preview->verticalHeader()->hide();
    Preview->verticalHeader()->setDefaultSectionSize(Preview->fontMetrics().height() + 6);
    Preview->setAccessibleName(QString(previewLabel->text()).remove('&'));

    auto* bankLabel = new QLabel(qs(kPlanBank[language]), this);
    BankList = new QComboBox(this);
    BankList->setObjectName("BankList");
    for (const auto name : kBankNames) BankList->addItem(qs(name));
    bankLabel->setBuddy(BankList);
    auto* groupLabel = new QLabel(qs(kPlanGroup[language]), this);
    GroupList = new QComboBox(this);
    GroupList->setObjectName("GroupList");
    groupLabel->setBuddy(GroupList);
    ReplaceChoice = new QRadioButton(qs(kPlanReplace[language]), this);
    KeepChoice = new QRadioButton(qs(kPlanKeep[language]), this);
    ReplaceChoice->setChecked(true);
    CommandApply = new QPushButton(qs(kPlanApply[language]), this);
    CommandApply->setObjectName("CommandApply");
    CommandApply->setDefault(true);
    CommandClose = new QPushButton(qs(kButtonClose[language]), this);
    CommandClose->setObjectName("CommandClose");

    auto* details = new QGridLayout;
    details->addWidget(regionLabel, 0, 0, Qt::AlignTop);
    details->addWidget(RegionText, 0, 1);
    details->addWidget(followsLabel, 1, 0, Qt::AlignTop);
    details->addWidget(FollowsText, 1, 1);
    details->addWidget(noteLabel, 2, 0, Qt::AlignTop);
    details->addWidget(NoteText, 2, 1);
    details->setColumnStretch(1, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(listLabel);
    left->addWidget(PlanList, 1);
    left->addLayout(details);
    auto* right = new QVBoxLayout;
    right->addWidget(previewLabel);
    right->addWidget(Preview, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right, 1);
    auto* target = new QHBoxLayout;
    target->addWidget(bankLabel);
    target->addWidget(BankList);
    target->addSpacing(12);
    target->addWidget(groupLabel);
    target->addWidget(GroupList);
    target->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CommandApply);
    buttons->addWidget(CommandClose);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addLayout(top, 1);
    layout->addLayout(target);
    layout->addWidget(ReplaceChoice);
    layout->addWidget(KeepChoice);
    layout->addLayout(buttons);
    resize(860, 560);

    connect(PlanList, &QListWidget::currentRowChanged, this, &FrmChannelPlan::showPlan);
    connect(BankList, &QComboBox::currentIndexChanged, this, &FrmChannelPlan::fillGroups);
    connect(CommandApply, &QPushButton::clicked, this, &FrmChannelPlan::CommandApply_Click);
    connect(CommandClose, &QPushButton::clicked, this, &QDialog::reject);

    // The group the channel window shows is the one offered first.
    const int bank = app_.Live.Settings.WorkBand == kHfBank ? kHfBank : kHamBank;
    BankList->setCurrentIndex(bank);
    fillGroups();
    const int group = app_.Live.Settings.CurrentPos[bank][0];
    if (group >= 1 && group <= GroupList->count()) GroupList->setCurrentIndex(group - 1);
    reload();
    KeepTabsInReadingOrder(this);
}

void FrmChannelPlan::fillGroups() {
    const int bank = std::max(0, BankList->currentIndex());
    const int keep = GroupList->currentIndex();
    GroupList->clear();
    for (const auto name : GroupNames(bank)) GroupList->addItem(qs(name));
    GroupList->setCurrentIndex(keep >= 0 && keep < GroupList->count() ? keep : 0);
}

void FrmChannelPlan::reload(const std::string& select) {
    plans_ = LoadChannelPlans(shipped_, own_, app_.UiLanguage);
    const int language = app_.UiLanguage;
    PlanList->clear();
    int chosen = plans_.empty() ? -1 : 0;
    for (std::size_t i = 0; i < plans_.size(); ++i) {
        const ChannelPlan& plan = plans_[i];
        QString text = qs(plan.nameIn(language));
        if (plan.own) text += ' ' + qs(kPlanOwn[language]);
        PlanList->addItem(text);
        if (!select.empty() && plan.file.filename() == select) chosen = static_cast<int>(i);
    }
    PlanList->setCurrentRow(chosen);
    showPlan();
}

void FrmChannelPlan::showPlan() {
    const int row = PlanList->currentRow();
    const bool any = row >= 0 && static_cast<std::size_t>(row) < plans_.size();
    CommandApply->setEnabled(any);
    Preview->clear();
    Preview->setRowCount(0);
    if (!any) {
        RegionText->clear();
        FollowsText->clear();
        NoteText->clear();
        return;
    }
    const ChannelPlan& plan = plans_[static_cast<std::size_t>(row)];
    const int language = app_.UiLanguage;
    RegionText->setText(qs(plan.regionIn(language)));
    FollowsText->setText(qs(plan.followsIn(language)));
    std::string note = plan.noteIn(language);
    if (const std::string sets = plan.settingsIn(language); !sets.empty()) {
        if (!note.empty()) note += '\n';
        note += kPlanSets[language];
        note += sets;
        note += language == kChinese ? "。" : ".";
    }
    NoteText->setText(qs(note));
    const CsvTable table = ReadCsv(plan.table);
    if (table.records.empty()) return;
    const auto& header = table.records.front().fields;
    Preview->setColumnCount(static_cast<int>(header.size()));
    QStringList headings;
    for (const auto& h : header) headings << qs(h);
    Preview->setHorizontalHeaderLabels(headings);
    Preview->setRowCount(static_cast<int>(table.records.size()) - 1);
    for (std::size_t r = 1; r < table.records.size(); ++r) {
        const auto& fields = table.records[r].fields;
        for (std::size_t c = 0; c < fields.size() && c < header.size(); ++c) {
            Preview->setItem(static_cast<int>(r - 1), static_cast<int>(c), new QTableWidgetItem(qs(fields[c])));
        }
    }
    Preview->resizeColumnsToContents();
}

bool FrmChannelPlan::CommandApply_Click() {
    const int row = PlanList->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= plans_.size()) return false;
    const int bank = std::max(0, BankList->currentIndex());
    const int group = GroupList->currentIndex() + 1;
    if (!FillGroupFromPlan(app_, host_, plans_[static_cast<std::size_t>(row)], bank, group, KeepChoice->isChecked())) {
        return false;
    }
    accept();
    return true;
}

void FrmChannelPlan::AddPlan_Click() {
    const int language = app_.UiLanguage;
    const auto chosen = app_.dialogs.openFileName(CsvFileFilter(language), std::string(kPlanAddTitle[language]));
    if (!chosen || chosen->empty()) return;
    const std::filesystem::path from = *chosen;
    FileFailure failure;
    const auto bytes = ReadFileBytes(from, 1 << 20, &failure);
    if (!bytes) {
        app_.ask(Msg::FileError, Buttons::OK, Icon::None, FailureDetail(failure));
        return;
    }
    std::string why;
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!ReadChannelPlan(text, from, language, &why)) {
        app_.ask(Msg::FileError, Buttons::OK, Icon::None, from.string() + "\n" + why);
        return;
    }
    // Kept as a .csv file of the user's plan folder, under its own name.
    std::filesystem::path name = from.filename();
    name.replace_extension(".csv");
    // A plan of that name the user added before is theirs: replaced only when they say so.
    const std::filesystem::path target = own_ / name;
    std::error_code error;
    if (std::filesystem::exists(target, error) && !std::filesystem::equivalent(target, from, error) &&
        app_.ask(Msg::ReplaceExisting, {name.string()}, Buttons::YesNo, Icon::Warning, target.string()) !=
            Answer::Yes) {
        return;
    }
    error.clear();
    std::filesystem::create_directories(own_, error);
    const FileWrite copy{target, *bytes};
    if (error || !WriteFilesAtomically(std::span(&copy, 1), &failure)) {
        if (error) failure = FileFailure{own_, error.message()};
        app_.ask(Msg::FileError, Buttons::OK, Icon::None, FailureDetail(failure));
        return;
    }
    reload(name.string());
}

}  // namespace rv38
