#pragma once
// File > Print (with a print preview) and File > Export PDF: the channel sheet.

class QWidget;

namespace rv38 {

struct AppContext;
class ShellHost;

void PrintCommand(AppContext& app, ShellHost& host, QWidget* parent);
void ExportPdfCommand(AppContext& app, ShellHost& host, QWidget* parent);

}  // namespace rv38
