// rv38-cli export-csv IN.dat OUT.csv and import-csv IN.csv BASE.dat OUT.dat.

#include "cli_support.h"

namespace rv38::cli {

int CommandExportCsv(const Args&) { return Usage("rv38-cli export-csv IN.dat OUT.csv"); }
int CommandImportCsv(const Args&) { return Usage("rv38-cli import-csv IN.csv BASE.dat OUT.dat"); }

}  // namespace rv38::cli
