/*
 * Edits the roger-beep tone sequences of the live settings and previews them on the speaker.
 * FrmToneTips shows one of eight sequences at a time: the tab sets CurrentSequence, showSequence
 * puts that sequence's repeat, pause, fourteen frequencies and fourteen lengths into the lists,
 * and each list's activation writes its value straight into app_.Live.Settings.Tones. TonePicture
 * holds a reference to CurrentSequence, so a repaint draws the tab in view without being told of a
 * switch. The preview runs as a plan of steps driven by one single-shot timer. step_ and PlayStop
 * together tell whether it is running, and endPreview is where it ends.
 */
#include "ui/editors/tones/frm_tone_tips.h"
#include "ui/editors/editor_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "core/app/app_context.h"
#include "core/editing/step_names.h"
#include "platform/qt_speaker.h"
#include "ui/support/qt_text.h"
#include "ui/support/tab_order.h"
#include "ui/support/uniform_lists.h"

namespace rv38 {

// sequence is held by reference, so the int it refers to must outlive the picture; FrmToneTips
// passes its own CurrentSequence member.
TonePicture::TonePicture(const AppContext& app, const int& sequence, QWidget* parent)
    : QWidget(parent), app_(app), sequence_(sequence) {
    setObjectName("Picture1_0");
    setMinimumHeight(120);
    setAutoFillBackground(true);
    QPalette p = palette();
    // The background is filled white before paintEvent draws, so the space between bars stays
    // white.
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

std::vector<Bar> TonePicture::bars() const {
    // The drawing rule works in twips (its margins are 50 twips, 100 in all), so the area's
    // size goes in as twips and the bars come back to pixels: the graph then fills the
    // drawing area at any size and screen resolution.
    const double dpiX = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
    // A logical DPI of zero or less falls back to 96, so both conversions always get a positive
    // scale.
    const double dpiY = logicalDpiY() > 0 ? logicalDpiY() : 96.0;
    std::vector<Bar> bars =
        DrawSequence(app_.Live.Settings, sequence_, PixelsToTwips(width(), dpiX), PixelsToTwips(height(), dpiY));
    for (Bar& bar : bars) {
        bar.left = TwipsToPixels(bar.left, dpiX);
        bar.right = TwipsToPixels(bar.right, dpiX);
        bar.top = TwipsToPixels(bar.top, dpiY);
        bar.bottom = TwipsToPixels(bar.bottom, dpiY);
    }
    return bars;
}

void TonePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const Bar& bar : bars()) {
        const QColor colour = bar.odd ? Qt::red : Qt::blue;
        // A QRect built from two points includes both corners, so right and bottom are pulled in
        // by one: a bar from left 10 to right 20 fills pixels 10 to 19, ten wide.
        painter.fillRect(QRect(QPoint(bar.left, bar.top), QPoint(bar.right - 1, bar.bottom - 1)), colour);
    }
}

FrmToneTips::FrmToneTips(AppContext& app, QtSpeaker* speaker, std::function<void()> rogerChanged, QWidget* parent)
    : QWidget(parent), app_(app), speaker_(speaker), rogerChanged_(std::move(rogerChanged)) {
    setObjectName("FrmToneTips");
    setFont(QFont("Arial", 9));
    // One single-shot timer times every preview step, and its timeout moves on to the next step;
    // PreciseTimer keeps each step close to its milliseconds.
    stepTimer_ = new QTimer(this);
    stepTimer_->setSingleShot(true);
    stepTimer_->setTimerType(Qt::PreciseTimer);
    connect(stepTimer_, &QTimer::timeout, this, &FrmToneTips::nextStep);

    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName("TabStrip1");
    TabStrip1->setUsesScrollButtons(false);  // all eight tabs in view
    TabStrip1->setElideMode(Qt::ElideNone);
    Label1_0 = new QLabel(this);
    Combo1_0 = new QComboBox(this);
    Combo1_0->setObjectName("Combo1_0");
    Label2_0 = new QLabel(this);
    Combo2_0 = new QComboBox(this);
    Combo2_0->setObjectName("Combo2_0");

    Label1_0->setBuddy(Combo1_0);
    Label2_0->setBuddy(Combo2_0);
    auto* head = new QHBoxLayout;
    head->addWidget(Label1_0);
    head->addWidget(Combo1_0);
    head->addSpacing(24);
    head->addWidget(Label2_0);
    head->addWidget(Combo2_0);
    head->addStretch();

    // Two columns of seven steps: label, frequency, length.
    auto* steps = new QGridLayout;
    steps->setHorizontalSpacing(7);
    // Row 0 holds the column headings over each half's frequency and length columns: half 0 uses
    // grid columns 1 and 2, half 1 uses columns 5 and 6.
    for (int c = 0; c < 2; ++c) {
        Label3[static_cast<std::size_t>(c)] = new QLabel(this);
        Label4[static_cast<std::size_t>(c)] = new QLabel(this);
        steps->addWidget(Label3[static_cast<std::size_t>(c)], 0, c * 4 + 1, Qt::AlignCenter);
        steps->addWidget(Label4[static_cast<std::size_t>(c)], 0, c * 4 + 2, Qt::AlignCenter);
    }
    // Column 3 holds nothing and is only the gap between the two halves.
    steps->setColumnMinimumWidth(3, 24);
    for (int i = 0; i < 14; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        Label5[k] = new QLabel(this);
        Combo3[k] = new UniformList(this);
        Combo3[k]->setObjectName(QString("Combo3_%1").arg(i));
        Combo4[k] = new UniformList(this);
        Combo4[k]->setObjectName(QString("Combo4_%1").arg(i));
        // Steps 0 to 6 fill rows 1 to 7 of the left half and steps 7 to 13 the right half: step 9
        // goes to row 9 % 7 + 1 = 3, with its label at column 4, frequency at 5 and length at 6.
        const int row = i % 7 + 1;
        const int col = i / 7 * 4;
        steps->addWidget(Label5[k], row, col, Qt::AlignRight | Qt::AlignVCenter);
        Label5[k]->setBuddy(Combo3[k]);  // the step's label names its frequency list
        steps->addWidget(Combo3[k], row, col + 1);
        steps->addWidget(Combo4[k], row, col + 2);
        // activated fires for a user's choice and not for showSequence's setCurrentIndex calls.
        connect(Combo3[k], &QComboBox::activated, this, [this, i] { Combo3_Click(i); });
        connect(Combo4[k], &QComboBox::activated, this, [this, i] { Combo4_Click(i); });
    }

    Picture1 = new TonePicture(app_, CurrentSequence, this);
    Command1 = new QPushButton(this);
    Command1->setObjectName("Command1_0");
    Command2 = new QPushButton(this);
    Command2->setObjectName("Command2_0");
    CommandClose = new QPushButton(this);
    CommandClose->setObjectName("CommandClose");
    CommandHelp = new QPushButton(this);
    CommandHelp->setObjectName("CommandHelp");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addStretch();
    buttons->addWidget(CommandClose);
    buttons->addWidget(CommandHelp);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TabStrip1);
    layout->addLayout(head);
    layout->addLayout(steps);
    layout->addWidget(Picture1, 1);
    layout->addLayout(buttons);

    connect(TabStrip1, &QTabBar::currentChanged, this, &FrmToneTips::TabStrip1_Click);
    connect(Combo1_0, &QComboBox::activated, this, &FrmToneTips::Combo1_Click);
    connect(Combo2_0, &QComboBox::activated, this, &FrmToneTips::Combo2_Click);
    connect(Command1, &QPushButton::clicked, this, &FrmToneTips::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmToneTips::Command2_Click);
    connect(CommandClose, &QPushButton::clicked, this, [this] { CloseEditorWindow(this); });
    KeepWheelForFocusedLists(this);
    // Form_Load runs once every control and connection exists, because it ends in ShowDocument.
    Form_Load();
    KeepTabsInReadingOrder(this);
}

// Ends a running preview so that no timer step or speaker call outlives the window;
// previewFinished is emitted only if a preview was running.
FrmToneTips::~FrmToneTips() { endPreview(); }

void FrmToneTips::Form_Load() {
    {
        // Blocking the tab bar keeps the eight addTab calls and the selection from reaching
        // TabStrip1_Click before the lists are filled.
        const QSignalBlocker block(TabStrip1);
        for (int i = 1; i <= 8; ++i) TabStrip1->addTab(QString());
        TabStrip1->setCurrentIndex(0);
    }
    CurrentSequence = TabStrip1->currentIndex() + 1;
    showing_ = true;
    // The length entries are filled once here because they do not change with the language;
    // relabel refills the repeat and frequency entries.
    Combo2_0->addItems(toQStringList(DurationEntries()));
    ShowSameEntries(Combo4, toQStringList(DurationEntries()));
    showing_ = false;
    // labelledIn_ starts at -1, so this first ShowDocument always runs relabel before it shows
    // sequence 1.
    ShowDocument();
}

void FrmToneTips::ShowDocument() {
    if (labelledIn_ != app_.UiLanguage) relabel();
    showSequence();
}

void FrmToneTips::relabel() {
    const int language = app_.UiLanguage;
    labelledIn_ = language;
    setWindowTitle(qs(LabelById(29000, language)));
    for (int i = 1; i <= 8; ++i) TabStrip1->setTabText(i - 1, QString("%1 ").arg(i) + qs(LabelById(29001, language)));
    Label1_0->setText(qs(LabelById(29002, language)));
    Label2_0->setText(qs(LabelById(29003, language)));
    for (int c = 0; c < 2; ++c) {
        Label3[static_cast<std::size_t>(c)]->setText(qs(LabelById(29004, language)));
        Label4[static_cast<std::size_t>(c)]->setText(qs(LabelById(29005, language)));
    }
    for (int i = 0; i < 14; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        Label5[k]->setText(qs(LabelById(29100 + i, language)));
        // A length list has only its column's heading above it: it goes by its step as well.
        NameControl(Combo4[k], Label5[k]->text() + " " + Label4[0]->text());
    }
    Command1->setText(qs(LabelById(29006, language)));
    Command2->setText(qs(LabelById(29007, language)));
    CommandClose->setText(qs(kButtonClose[language]));
    CommandHelp->setText(qs(kButtonHelp[language]));

    // The repeat counts and the frequencies have words in them; showSequence selects again.
    showing_ = true;
    // showing_ keeps the click handlers from storing anything while the lists are cleared and
    // refilled.
    Combo1_0->clear();
    Combo1_0->addItems(toQStringList(RepeatEntries(language)));
    ShowSameEntries(Combo3, toQStringList(FrequencyEntries(language)));
    showing_ = false;
}

void FrmToneTips::showSequence() {
    showing_ = true;
    // In the document, sequences are numbered 1 to 8 and steps 1 to 14, each one above its tab or
    // list index.
    const ToneSeq& seq = app_.Live.Settings.Tones[CurrentSequence];
    // The Shown calls turn stored values into list positions.
    Combo1_0->setCurrentIndex(ShownRepeat(seq.Head1));
    Combo2_0->setCurrentIndex(ShownDuration(seq.Head2));
    for (int j = 1; j <= 14; ++j) {
        Combo3[static_cast<std::size_t>(j - 1)]->setCurrentIndex(ShownFrequency(seq.Step[j].Tone));
        Combo4[static_cast<std::size_t>(j - 1)]->setCurrentIndex(ShownDuration(seq.Step[j].Length));
    }
    showing_ = false;
    Picture1->update();
}

void FrmToneTips::TabStrip1_Click(int index) {
    // Reselecting the tab already shown does nothing; index is zero-based, so tab 0 is sequence 1.
    if (index + 1 == CurrentSequence) return;
    CurrentSequence = index + 1;
    showSequence();
}

void FrmToneTips::Combo1_Click() {
    if (showing_) return;
    app_.NameStep(NumberedStep(kStepRogerBeep, CurrentSequence));
    // When ChooseRepeat refuses a choice, showSequence puts the document's own values back into
    // the lists and rogerChanged_ does not run.
    if (!ChooseRepeat(app_.Live, CurrentSequence, Combo1_0->currentIndex())) {
        showSequence();  // the last usable sequence stays on
        return;
    }
    if (rogerChanged_) rogerChanged_();
}

void FrmToneTips::Combo2_Click() {
    if (showing_) return;
    app_.NameStep(NumberedStep(kStepRogerBeep, CurrentSequence));
    // The pause is stored as the list position itself, with no check and no rogerChanged_ call.
    app_.Live.Settings.Tones[CurrentSequence].Head2 = static_cast<int16_t>(Combo2_0->currentIndex());
}

void FrmToneTips::Combo3_Click(int i) {
    if (showing_) return;
    app_.NameStep(ToneStep(CurrentSequence, kStepTone, i + 1));
    app_.Live.Settings.Tones[CurrentSequence].Step[i + 1].Tone =
        static_cast<int16_t>(FrequencyCodeOf(Combo3[static_cast<std::size_t>(i)]->currentIndex()));
    Picture1->update();
}

void FrmToneTips::Combo4_Click(int i) {
    if (showing_) return;
    app_.NameStep(ToneStep(CurrentSequence, kStepLength, i + 1));
    const int p = Combo4[static_cast<std::size_t>(i)]->currentIndex();
    // Choosing the length already stored ends here, so neither ChooseLength nor rogerChanged_
    // runs; the step has still been named above.
    if (p == app_.Live.Settings.Tones[CurrentSequence].Step[i + 1].Length) return;
    if (!ChooseLength(app_.Live, CurrentSequence, i + 1, p)) {
        showSequence();  // the last usable sequence keeps a length
        return;
    }
    Picture1->update();
    if (rogerChanged_) rogerChanged_();
}

void FrmToneTips::Command1_Click() {
    // A click while a preview runs, or on a sequence PreparePlay rejects, starts nothing.
    if (playing() || !PreparePlay(app_.Live.Settings, CurrentSequence)) return;
    PlayStop = false;
    Command1->setEnabled(false);
    plan_ = PlaySequence(app_.Live.Settings, CurrentSequence);
    // Setting step_ to 0 makes playing() true at once, so a second click before the first step
    // fires is ignored too.
    step_ = 0;
    // Each step is timed by the event loop: the window stays responsive and Stop ends the
    // preview before the next step.
    QTimer::singleShot(0, this, [this] { nextStepFrom(0); });
}

void FrmToneTips::nextStepFrom(int index) {
    // Stop or the end of the plan ends the preview here: a plan of three steps plays indexes 0, 1
    // and 2, and index 3 calls endPreview.
    if (PlayStop || index >= static_cast<int>(plan_.size())) {
        endPreview();
        return;
    }
    step_ = index;
    const PlayStep& s = plan_[static_cast<std::size_t>(index)];
    // A step with no frequency sounds nothing but still waits its length, as a pause does; without
    // a speaker the preview is silent but keeps its timing.
    if (s.hz > 0 && speaker_) speaker_->play(s.hz, s.ms);
    // The timeout calls nextStep, which goes on from step_ + 1.
    stepTimer_->start(s.ms);
}

void FrmToneTips::nextStep() { nextStepFrom(step_ + 1); }

void FrmToneTips::endPreview() {
    // A preview counts as running when step_ is 0 or more or PlayStop is cleared. After the resets
    // below, a second call finds neither, so previewFinished is emitted once per preview.
    const bool wasPlaying = step_ >= 0 || !PlayStop;
    stepTimer_->stop();
    step_ = -1;
    plan_.clear();
    PlayStop = true;
    if (Command1) Command1->setEnabled(true);
    if (wasPlaying) emit previewFinished();
}

void FrmToneTips::Command2_Click() {
    // A tone that is sounding ends by itself; no further step starts.
    PlayStop = true;
    Command1->setEnabled(true);
    // If a step timer is pending, its timeout finds PlayStop set and ends the preview. Otherwise
    // endPreview runs here, for example while the zero-delay start is still queued; that queued
    // start then finds PlayStop set and ends at once without a second signal.
    if (!stepTimer_->isActive()) endPreview();
}

void FrmToneTips::closeEvent(QCloseEvent* event) {
    // Closing ends any preview, so a hidden window sends the speaker no further steps.
    endPreview();
    event->accept();
}

}  // namespace rv38
