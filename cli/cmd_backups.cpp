// rv38-cli backups: the backups of reads and writes, newest first, one a line:
//   IMAGE<TAB>read|write|write-incomplete<TAB>MODEL<TAB>CHANNELS
// write-incomplete: a write that did not finish; the radio holds part of that image.
// CHANNELS is the number of programmed channels of the backup's document (-1 when its
// files cannot be read).

#include <iostream>

#include "cli_support.h"
#include "core/files/backups.h"
#include "platform/program_paths.h"

namespace rv38::cli {

int CommandBackups(const Invocation&) {
    for (const BackupEntry& entry : ListBackups(ProgramBackupFolder())) {
        const char* kind = entry.kind == BackupKind::Read ? "read" : entry.completed ? "write" : "write-incomplete";
        std::cout << entry.image.string() << '\t' << kind << '\t' << entry.model << '\t' << entry.channels << '\n';
    }
    std::cout.flush();
    return kExitOk;
}

}  // namespace rv38::cli
