// rv38-cli print IN.dat OUT.pdf.

#include "cli_support.h"

namespace rv38::cli {

int CommandPrint(const Args&) { return Usage("rv38-cli print IN.dat OUT.pdf"); }

}  // namespace rv38::cli
