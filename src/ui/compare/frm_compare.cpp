#include "ui/compare/frm_compare.h"

namespace rv38 {

void CompareWithCommand(AppContext&, ShellHost&, QWidget*) {}

}  // namespace rv38
