// rv38-cli diff A.dat B.dat.

#include "cli_support.h"

namespace rv38::cli {

int CommandDiff(const Args&) { return Usage("rv38-cli diff A.dat B.dat"); }

}  // namespace rv38::cli
