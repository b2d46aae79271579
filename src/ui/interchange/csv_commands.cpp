#include "ui/interchange/csv_commands.h"

namespace rv38 {

void ExportChannelsCommand(AppContext&, ShellHost&, QWidget*) {}
void ImportChannelsCommand(AppContext&, ShellHost&, QWidget*) {}

}  // namespace rv38
