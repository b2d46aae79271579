#pragma once
// File > Compare With: the open document against a chosen file or a backup.

class QWidget;

namespace rv38 {

struct AppContext;
class ShellHost;

void CompareWithCommand(AppContext& app, ShellHost& host, QWidget* parent);

}  // namespace rv38
