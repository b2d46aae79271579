// rv38-cli backups: the backups of reads and writes, newest first, one a line:
//   IMAGE<TAB>read|write<TAB>MODEL<TAB>CHANNELS
// CHANNELS is the number of programmed channels of the backup's document (-1 when its
// files cannot be read).

#include <iostream>

#include "cli_support.h"
#include "core/files/backups.h"
#include "platform/program_paths.h"

namespace rv38::cli {

int CommandBackups(const Invocation&) {
    for (const BackupEntry& entry : ListBackups(ProgramBackupFolder())) {
        std::cout << entry.image.string() << '\t' << (entry.kind == BackupKind::Read ? "read" : "write") << '\t'
                  << entry.model << '\t' << entry.channels << '\n';
    }
    std::cout.flush();
    return kExitOk;
}

}  // namespace rv38::cli
