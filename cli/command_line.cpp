// Taking the command line apart with the command table, and the help made from that table.

#include <algorithm>
#include <iostream>

#include "cli_support.h"
#include "core/base/label_tables.h"
#include "rv38_version.h"

namespace rv38::cli {

namespace {

constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kHelpShort = "-h";
constexpr std::string_view kTopUsage = "usage: rv38-cli COMMAND [ARGUMENTS]";

std::string usageLine(const CommandRow& command) {
    std::string line("rv38-cli ");
    line.append(command.name);
    if (!command.arguments.empty()) line.append(" ").append(command.arguments);
    return line;
}

// Rows of two columns, the second lined up.
void printColumns(std::ostream& out, const std::vector<std::pair<std::string, std::string_view>>& rows) {
    std::size_t width = 0;
    for (const auto& row : rows) width = std::max(width, row.first.size());
    for (const auto& [left, right] : rows) {
        out << "  " << left << std::string(width - left.size() + 2, ' ') << right << '\n';
    }
}

void printCommandList(std::ostream& out) {
    out << kTopUsage << "\n"
        << "       rv38-cli help COMMAND      a command's usage and options (or: rv38-cli COMMAND --help)\n"
        << "       rv38-cli --version\n\ncommands:\n";
    std::vector<std::pair<std::string, std::string_view>> rows;
    for (const CommandRow& command : Commands()) rows.emplace_back(std::string(command.name), command.summary);
    printColumns(out, rows);
}

void printCommandHelp(std::ostream& out, const CommandRow& command) {
    out << "usage: " << usageLine(command) << "\n\n" << command.summary << "\n\noptions:\n";
    std::vector<std::pair<std::string, std::string_view>> rows;
    for (const OptionRow& option : command.options) {
        std::string left(option.name);
        if (!option.value.empty()) left.append(" ").append(option.value);
        rows.emplace_back(std::move(left), option.help);
    }
    rows.emplace_back("-h, --help", "show this help");
    printColumns(out, rows);
}

// A mistake on the command line before any command was found.
int topLevelError(const std::string& what) {
    std::cerr << "rv38-cli: " << what << "\n" << kTopUsage << " (rv38-cli help lists the commands)" << std::endl;
    return kExitRefused;
}

std::string inQuotes(std::string_view text) {
    std::string out("'");
    out.append(text).push_back('\'');
    return out;
}

int finishOutput() {
    std::cout.flush();
    return std::cout ? kExitOk : kExitFailed;
}

// "2 files are needed, 1 given": the usage line that follows names them.
std::string missingOperands(const CommandRow& command, const Invocation& call) {
    const std::size_t given = call.operands.size();
    std::string what = std::to_string(command.minOperands);
    what.append(command.minOperands == 1 ? " file is needed, " : " files are needed, ");
    what.append(given == 0 ? std::string("none") : std::to_string(given)).append(" given");
    return what;
}

// The arguments beyond those the command takes, named, for they may be a typing mistake
// (a space in a file name) or an option's value that lost its option.
std::string extraOperands(const CommandRow& command, const Invocation& call) {
    std::string what(command.maxOperands == 0 ? "takes no arguments, not " : "too many arguments: ");
    for (std::size_t i = command.maxOperands; i < call.operands.size(); ++i) {
        if (i > command.maxOperands) what.append(" ");
        what.append(inQuotes(call.operands[i]));
    }
    return what;
}

// Options may come before, between and after the other arguments, as "--port DEVICE" or
// "--port=DEVICE"; after "--" every argument is an operand. A help option anywhere asks
// for the command's help, whatever else is wrong.
int runCommand(const CommandRow& command, const Args& args) {
    Invocation call{command, {}, {}};
    std::string error;
    bool help = false;
    bool operandsOnly = false;
    const auto fail = [&error](std::string what) {
        if (error.empty()) error = std::move(what);
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (operandsOnly || arg.size() < 2 || arg[0] != '-') {
            call.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            operandsOnly = true;
            continue;
        }
        if (arg == kHelpOption || arg == kHelpShort) {
            help = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const auto option = std::find_if(command.options.begin(), command.options.end(),
                                         [&name](const OptionRow& o) { return o.name == name; });
        if (option == command.options.end()) {
            fail(std::string("unknown option ").append(inQuotes(name)));
            continue;
        }
        std::string value;
        if (option->value.empty()) {
            if (equals != std::string::npos)
                fail(std::string("option ").append(inQuotes(name)).append(" takes no value"));
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        }
        // A value left out, at the end of the line or as "--port=", is a mistake: no option
        // of the companion means anything by an empty value.
        if (!option->value.empty() && value.empty()) {
            fail(std::string("option ")
                     .append(inQuotes(name))
                     .append(" needs a value (")
                     .append(option->value)
                     .append(")"));
            continue;
        }
        if (!option->repeatable && call.has(name)) {
            fail(std::string("option ").append(inQuotes(name)).append(" given twice"));
            continue;
        }
        call.options.emplace(name, std::move(value));
    }
    if (help) {
        printCommandHelp(std::cout, command);
        return finishOutput();
    }
    if (!error.empty()) return UsageError(command, error);
    if (call.operands.size() < command.minOperands) return UsageError(command, missingOperands(command, call));
    if (call.operands.size() > command.maxOperands) return UsageError(command, extraOperands(command, call));
    return command.run(call);
}

}  // namespace

const CommandRow* FindCommand(std::string_view name) {
    const auto& commands = Commands();
    const auto found =
        std::find_if(commands.begin(), commands.end(), [name](const CommandRow& c) { return c.name == name; });
    return found == commands.end() ? nullptr : &*found;
}

std::string Invocation::value(std::string_view option) const {
    const auto found = options.find(option);
    return found == options.end() ? std::string() : found->second;
}

std::vector<std::string> Invocation::values(std::string_view option) const {
    std::vector<std::string> out;
    const auto [from, to] = options.equal_range(option);
    for (auto at = from; at != to; ++at) out.push_back(at->second);
    return out;
}

int UsageError(const CommandRow& command, const std::string& what) {
    if (!what.empty()) std::cerr << "rv38-cli " << command.name << ": " << what << "\n";
    std::cerr << "usage: " << usageLine(command) << std::endl;
    return kExitRefused;
}

LanguageChoice ReadLanguageOption(const Invocation& call) {
    if (!call.has(kLanguageOption.name)) return {};
    const std::string chosen = call.value(kLanguageOption.name);
    if (chosen == "en") return {true, kEnglish};
    if (chosen == "zh") return {true, kChinese};
    UsageError(call.command,
               std::string(kLanguageOption.name).append(" takes en or zh, not ").append(inQuotes(chosen)));
    return {false, 0};
}

int PrintHelp(std::string_view name) {
    if (name.empty()) {
        printCommandList(std::cout);
        return finishOutput();
    }
    const CommandRow* command = FindCommand(name);
    if (!command) return topLevelError(std::string("unknown command ").append(inQuotes(name)));
    printCommandHelp(std::cout, *command);
    return finishOutput();
}

int RunCommandLine(const Args& args) {
    if (args.empty()) {
        printCommandList(std::cerr);
        return kExitRefused;
    }
    const std::string& first = args[0];
    if (first == kHelpOption || first == kHelpShort)
        return runCommand(*FindCommand("help"), Args(args.begin() + 1, args.end()));
    if (first == "--version") {
        if (args.size() > 1) return topLevelError("--version takes no arguments");
        std::cout << "rv38-cli " << RV38_VERSION_TEXT << '\n';
        return finishOutput();
    }
    if (first.size() > 1 && first[0] == '-')
        return topLevelError(std::string("unknown option ").append(inQuotes(first)));
    const CommandRow* command = FindCommand(first);
    if (!command) return topLevelError(std::string("unknown command ").append(inQuotes(first)));
    return runCommand(*command, Args(args.begin() + 1, args.end()));
}

}  // namespace rv38::cli
