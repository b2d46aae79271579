// The companion's commands: what each takes and says about itself. The help, the usage
// lines of errors and the parser all read this one table.

#include "cli_support.h"

namespace rv38::cli {

namespace {

int CommandHelp(const Invocation& call);

constexpr OptionRow kPort = {"--port", "DEVICE", "the serial port: a name (ttyUSB0) or a device path"};
constexpr OptionRow kPorts = {"--port", "DEVICE",
                              "the serial port: a name (ttyUSB0) or a device path; given more than once, every "
                              "radio is written at once and a table tells how each ended",
                              true};
constexpr OptionRow kRetries = {"--retries", "N",
                                "answer \"Check Connection\" with Retry up to N times in all, then Cancel "
                                "(default 0)"};

}  // namespace

const std::vector<CommandRow>& Commands() {
    static const std::vector<CommandRow> commands = {
        {"new", "write the start-up document as OUT.dat and its channel file", "OUT.dat", {}, 1, 1, CommandNew},
        {"dump", "open a data file with the program's checks and print it as JSON", "IN.dat", {}, 1, 1, CommandDump},
        {"encode", "write the 27073-byte radio image a write would send", "IN.dat OUT.img", {}, 2, 2, CommandEncode},
        {"decode",
         "update BASE.dat from a radio image as a read would, save it as OUT.dat",
         "IN.img BASE.dat OUT.dat",
         {},
         3,
         3,
         CommandDecode},
        {"read",
         "read the radio and save it as OUT.dat when the read succeeds",
         "--port DEVICE [--retries N] OUT.dat",
         {kPort, kRetries},
         1,
         1,
         CommandRead},
        {"write",
         "write a data file, or a radio image byte for byte, into the radio",
         "--port DEVICE [--port DEVICE ...] [--retries N] [--verify] (IN.dat | --image IN.img)",
         {kPorts,
          kRetries,
          {"--image", "IN.img", "send a radio image (a backup) as it is, in place of IN.dat"},
          {"--verify", "", "read the radio back after writing and compare what it holds (takes twice as long)"}},
         0,
         1,
         CommandWrite},
        {"backups", "list the backups, newest first: IMAGE, read|write, MODEL, CHANNELS", "", {}, 0, 0, CommandBackups},
        {"export-csv", "write the channels of a data file as CSV", "IN.dat OUT.csv", {}, 2, 2, CommandExportCsv},
        {"import-csv",
         "replace the channels of BASE.dat with those of a CSV file, save it as OUT.dat",
         "[--language en|zh] IN.csv BASE.dat OUT.dat",
         {kLanguageOption},
         3,
         3,
         CommandImportCsv},
        {"plans", "list the channel plans: ID, name, region, channels", "", {}, 0, 0, CommandPlans},
        {"plan",
         "fill group GROUP of bank BANK (HF or HAM) of IN.dat from a channel plan, save it as OUT.dat",
         "ID BANK GROUP IN.dat OUT.dat [--keep]",
         {{"--keep", "", "keep the group's channels whose numbers the plan does not use"}},
         5,
         5,
         CommandPlan},
        {"diff",
         "list the differences of two data files, one a line, in the words of the windows; exit 1 when "
         "they differ",
         "[--radio] [--language en|zh] A.dat B.dat",
         {{"--radio", "",
           "compare only what a write sends, as the radio holds it: a document and what reading it back "
           "gives are equal"},
          kLanguageOption},
         2,
         2,
         CommandDiff},
        {"print",
         "write the channel sheet of a data file as a PDF file",
         "[--page a4|letter] [--language en|zh] IN.dat OUT.pdf",
         {{"--page", "a4|letter", "the paper (default a4)"}, kLanguageOption},
         2,
         2,
         CommandPrint,
         /*paints=*/true},
        {"ports",
         "list the serial ports: name, path, description, maker, USB id, whether you may open it",
         "[--json]",
         {{"--json", "", "a JSON array of objects in place of lines"}},
         0,
         0,
         CommandPorts},
        {"help", "list the commands, or show a command's usage and options", "[COMMAND]", {}, 0, 1, CommandHelp},
    };
    return commands;
}

namespace {

int CommandHelp(const Invocation& call) { return PrintHelp(call.operands.empty() ? "" : call.operands[0]); }

}  // namespace

}  // namespace rv38::cli
