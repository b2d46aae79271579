#pragma once
// File > Import Channels and Export Channels.

class QWidget;

namespace rv38 {

struct AppContext;
class ShellHost;

void ExportChannelsCommand(AppContext& app, ShellHost& host, QWidget* parent);
void ImportChannelsCommand(AppContext& app, ShellHost& host, QWidget* parent);

}  // namespace rv38
