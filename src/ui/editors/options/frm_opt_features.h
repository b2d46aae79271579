#pragma once
// The Optional Features window, built from the option catalogue: every choice is stored
// into the document the moment it is made.

#include <QWidget>
#include <array>
#include <functional>

#include "ui/editors/editor_window.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rv38 {

struct AppContext;

class FrmOptFeatures : public QWidget, public DocumentEditor {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> publicFlagsChanged;  // after a Public flag was copied into channels
        std::function<void()> modesChanged;        // after a mode enable changed
    };
    FrmOptFeatures(AppContext& app, Hooks hooks, QWidget* parent = nullptr);

    // Public methods other windows call.
    void ShowRB();
    // Commits what is still being typed into "Max" or "Tx Offset" (before a write).
    void commitTextBoxes();
    // Every list, check box and text box shows the live settings again, relabelled when the
    // language changed; the focus stays where it is.
    void ShowDocument() override;
    void StoreOpenEdit() override { commitTextBoxes(); }

    bool loaded() const { return loaded_; }

    // Control arrays, indexed as the rest of the program knows them.
    std::array<QComboBox*, 66> Combo1{};
    std::array<QComboBox*, 6> Combo2{};
    std::array<QCheckBox*, 11> Check1{};
    QLineEdit* Text2 = nullptr;         // "Max"
    std::array<QLineEdit*, 5> Text3{};  // "Start Char"
    QLineEdit* Text5 = nullptr;         // "Tx Offset"
    QGroupBox* Frame2 = nullptr;        // public channel
    QGroupBox* Frame1 = nullptr;        // mode enables
    QGroupBox* FraDWData = nullptr;
    QPushButton* CommandClose = nullptr;
    QPushButton* CommandHelp = nullptr;

    // The label standing before a control (by its catalogue id), for tests and layout.
    QLabel* labelOf(int id) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void buildControls();
    void fillLists();
    void setCaptions();
    void placeLabels();
    void showValues();
    void showList(int id);
    void SaveOptFeat(int id);
    void afterModeEnables();
    void commitTextBox(QLineEdit* box);
    QWidget* controlOf(int id) const;

    AppContext& app_;
    Hooks hooks_;
    bool loaded_ = false;
    bool filling_ = false;
    int labelledIn_ = -1;  // the language of the labels
    std::array<QLabel*, 300> labels_{};
    QLabel* startCharLabel_ = nullptr;
    QLabel* txOffsetLabel_ = nullptr;
    QLabel* mhzLabel_ = nullptr;
    QLabel* maxLabel_ = nullptr;
};

}  // namespace rv38
