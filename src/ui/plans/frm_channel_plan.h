#pragma once
// Edit > Fill Group from Channel Plan: the plans shipped and the user's own, what each
// follows and its channels, the bank and group to fill, and whether the group's other
// channels stay. File > Add Plan copies a CSV file into the user's plan folder.

#include <QDialog>
#include <filesystem>
#include <vector>

#include "core/interchange/channel_plans.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QAction;

namespace rv38 {

struct AppContext;
class ShellHost;

class FrmChannelPlan : public QDialog {
    Q_OBJECT
public:
    FrmChannelPlan(AppContext& app, ShellHost& host, std::filesystem::path shipped, std::filesystem::path own,
                   QWidget* parent = nullptr);

    QAction* AddPlan = nullptr;
    QListWidget* PlanList = nullptr;
    QLabel* RegionText = nullptr;
    QLabel* FollowsText = nullptr;
    QLabel* NoteText = nullptr;
    QTableWidget* Preview = nullptr;
    QComboBox* BankList = nullptr;
    QComboBox* GroupList = nullptr;
    QRadioButton* ReplaceChoice = nullptr;
    QRadioButton* KeepChoice = nullptr;
    QPushButton* CommandApply = nullptr;
    QPushButton* CommandClose = nullptr;

    const std::vector<ChannelPlan>& plans() const { return plans_; }
    // Applies the chosen plan; true when the document changed (the window then closes).
    bool CommandApply_Click();
    void AddPlan_Click();

private:
    void reload(const std::string& select = {});
    void showPlan();
    void fillGroups();

    AppContext& app_;
    ShellHost& host_;
    std::filesystem::path shipped_;
    std::filesystem::path own_;
    std::vector<ChannelPlan> plans_;
};

}  // namespace rv38
