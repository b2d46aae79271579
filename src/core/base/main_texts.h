#pragma once
// Texts of the main window: menu captions, toolbar buttons, tree entries, and the captions
// of the editor windows, English and Chinese.

#include <array>
#include <string_view>

#include "core/base/label_tables.h"

namespace rv38 {

struct MenuText {
    std::string_view control;  // object name of the entry
    LabelTable caption;
};

// Every menu and entry that carries a caption of its own, in menu order. The roger-beep
// entry takes its caption from the numbered labels (10221).
inline constexpr std::array<MenuText, 34> kMenuTexts = {{
    {"mnuFile", {{"", "&File", "文件&F"}}},
    {"mnuFileNew", {{"", "&New", "新建(&N)"}}},
    {"mnuFileOpen", {{"", "&Open", "打开(&O)"}}},
    {"mnuFileSave", {{"", "&Save", "保存(&S)"}}},
    {"mnuFileSaveAs", {{"", "Save &As", "另存为(&A)"}}},
    {"mnuFileImportCsv", {{"", "&Import Channels...", "导入信道(&I)..."}}},
    {"mnuFileExportCsv", {{"", "&Export Channels...", "导出信道(&E)..."}}},
    {"mnuFileCompare", {{"", "&Compare With...", "比较(&C)..."}}},
    {"mnuFilePrint", {{"", "&Print...", "打印(&P)..."}}},
    {"mnuFileExportPdf", {{"", "Export P&DF...", "导出 PDF(&D)..."}}},
    {"mnuFileRestore", {{"", "Restore from &Backup...", "从备份恢复(&B)..."}}},
    {"mnuFileExit", {{"", "E&xit", "退出(&X)"}}},
    {"mnuEdit", {{"", "&Edit", "编辑(&E)"}}},
    {"mnuChannelInfo", {{"", "&Channel Information", "信道信息(&C)"}}},
    {"mnuFillGroupPlan", {{"", "Fill Group from Channel &Plan...", "用频道方案填充组(&P)..."}}},
    {"mnuTVChannel", {{"", "&Weather Channel", "气象信道(&W)"}}},
    {"mnuOptFeature", {{"", "&Option Features", "可选功能(&O)"}}},
    {"mnuProgram", {{"", "&Program", "编程(&P)"}}},
    {"mnuReadFromRadio", {{"", "&Read from Radio", "从对讲机读取数据(&R)"}}},
    {"mnuWriteToRadio", {{"", "&Write to Radio", "向对讲机写入数据(&W)"}}},
    {"mnuWriteSeveral", {{"", "Write to &Several Radios...", "写入多台对讲机(&S)..."}}},
    {"mnuSet", {{"", "&Setup", "设置(&S)"}}},
    {"mnuComm", {{"", "&Communication Port", "通讯端口(&C)"}}},
    {"mnuLanguage", {{"", "&Language Setup", "语言设置(&L)"}}},
    {"MnuInitial", {{"", "&Initial Setting", "初始化设置(&I)"}}},
    {"mnuView", {{"", "&View", "视图(&V)"}}},
    {"mnuTreeView", {{"", "Tree &View", "树视图(&V)"}}},
    {"mnuViewToolbar", {{"", "&Toolbar", "工具栏(&T)"}}},
    {"mnuViewStatusBar", {{"", "&Status Bar", "状态栏(&S)"}}},
    {"mnuWindow", {{"", "&Window", "窗口(&W)"}}},
    {"mnuWindowCascade", {{"", "&Cascade", "层叠(&C)"}}},
    {"mnuCloseAll", {{"", "Close All &Windows", "关闭所有窗口(&W)"}}},
    {"mnuHelp", {{"", "&Help", "帮助(&H)"}}},
    {"mnuHelpAbout", {{"", "&About RV38", "关于 RV38(&A)"}}},
}};
inline constexpr int kToneMenuLabelId = 10221;
inline constexpr int kToneTreeLabelId = 12014;
inline constexpr int kToneWindowLabelId = 29000;
// The batch write is never relabelled and stays hidden.
inline constexpr std::string_view kBatchWriteCaption = "向多台对讲机写入数据(&M)";

struct ToolButtonText {
    std::string_view key;
    std::string_view caption;
    std::string_view tooltipFrom;  // menu entry whose caption is the tooltip ("" for none)
};

inline constexpr std::array<ToolButtonText, 8> kToolButtons = {{
    {"新建", "New", "mnuFileNew"},
    {"打开", "Open", "mnuFileOpen"},
    {"保存", "Save", "mnuFileSave"},
    {"ReadRadio", "Read", "mnuReadFromRadio"},
    {"CommSet", "Comm", "mnuComm"},
    {"WriteRadio", "Write", "mnuWriteToRadio"},
    {"MWriteRadio", "MWrite", ""},
    {"About", "Help", "mnuHelpAbout"},
}};

// The tree pane's close button.
inline constexpr std::string_view kTreeCloseKey = "删除";
inline constexpr std::string_view kTreeCloseCaption = "Close";
inline constexpr std::string_view kTreeRootCaption = "RV38";
// The name screen readers give the handle that drags the tree pane wider or narrower.
inline constexpr LabelTable kTreeWidthName{{"", "Tree Pane Width", "目录栏宽度"}};

// Captions of the editor windows.
inline constexpr LabelTable kChannelWindowCaption{{"", "Channel Information", "信道信息"}};
inline constexpr LabelTable kOptionsWindowCaption{{"", "Optional Features", "可选功能"}};
inline constexpr LabelTable kWeatherWindowCaption{{"", "Weather Channel", "气象信道"}};

// The caption of a menu entry in a language; "" for an unknown entry.
constexpr std::string_view MenuCaption(std::string_view control, int language) {
    for (const auto& m : kMenuTexts) {
        if (m.control == control) return m.caption[language];
    }
    return {};
}

}  // namespace rv38
