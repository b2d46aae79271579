#pragma once
// The roger-beep tone window: eight sequences on tabs, fourteen steps of frequency and
// length, the repeat count and the pause, a bar graph, and a preview on the speaker.

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "core/editing/tones/tone_rules.h"
#include "ui/editors/editor_window.h"
#include "ui/support/uniform_lists.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabBar;
class QTimer;

namespace rv38 {

struct AppContext;
class QtSpeaker;

// The drawing area: the bars of the shown sequence.
class TonePicture : public QWidget {
    Q_OBJECT
public:
    TonePicture(const AppContext& app, const int& sequence, QWidget* parent);
    // The bars as drawn, in this widget's pixels.
    std::vector<Bar> bars() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const AppContext& app_;
    const int& sequence_;
};

class FrmToneTips : public QWidget, public DocumentEditor {
    Q_OBJECT
public:
    // rogerChanged runs after the roger-beep references were re-checked, so the channel and
    // options windows can refresh their roger lists.
    FrmToneTips(AppContext& app, QtSpeaker* speaker, std::function<void()> rogerChanged, QWidget* parent = nullptr);
    ~FrmToneTips() override;

    // The shown sequence's lists and picture show the live document again, relabelled when
    // the language changed; the tab stays. A preview already playing plays on.
    void ShowDocument() override;
    void StoreOpenEdit() override {}  // every choice is stored as it is made

    int CurrentSequence = 1;
    bool PlayStop = true;
    bool playing() const { return step_ >= 0; }

    QTabBar* TabStrip1 = nullptr;
    QLabel* Label1_0 = nullptr;
    QComboBox* Combo1_0 = nullptr;  // repeat count
    QLabel* Label2_0 = nullptr;
    QComboBox* Combo2_0 = nullptr;          // pause
    std::array<UniformList*, 14> Combo3{};  // frequencies
    std::array<UniformList*, 14> Combo4{};  // lengths
    std::array<QLabel*, 14> Label5{};
    std::array<QLabel*, 2> Label3{};
    std::array<QLabel*, 2> Label4{};
    TonePicture* Picture1 = nullptr;
    QPushButton* Command1 = nullptr;  // play
    QPushButton* Command2 = nullptr;  // stop
    QPushButton* CommandClose = nullptr;
    QPushButton* CommandHelp = nullptr;

    void Command1_Click();
    void Command2_Click();

signals:
    void previewFinished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void showSequence();
    void TabStrip1_Click(int index);
    void Combo1_Click();
    void Combo2_Click();
    void Combo3_Click(int i);
    void Combo4_Click(int i);
    void nextStep();
    void nextStepFrom(int index);
    void endPreview();

    AppContext& app_;
    QtSpeaker* speaker_;
    std::function<void()> rogerChanged_;
    void relabel();

    bool showing_ = false;
    int labelledIn_ = -1;  // the language of the labels
    std::vector<PlayStep> plan_;
    int step_ = -1;
    QTimer* stepTimer_ = nullptr;
};

}  // namespace rv38
