#include "ui/print/print_commands.h"

namespace rv38 {

void PrintCommand(AppContext&, ShellHost&, QWidget*) {}
void ExportPdfCommand(AppContext&, ShellHost&, QWidget*) {}

}  // namespace rv38
