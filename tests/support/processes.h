#pragma once
// Running the project's programs from tests and benchmarks: a command to completion with
// its output, and the radio simulator in the background on a pseudo-terminal.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/files/file_io.h"

extern char** environ;

namespace rv38::test {

struct ProcessResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string ShellQuoted(const std::string& s) {
    std::string q(1, '\'');
    for (char c : s) {
        if (c == '\'') q.append("'\\''");
        else q.push_back(c);
    }
    q.push_back('\'');
    return q;
}

// A variable set in the environment of a program run: name and value.
using EnvironmentSetting = std::pair<std::string, std::string>;

// Runs a program with arguments, and with `environment` added to this process's own;
// stderr goes through a file in `scratch`.
inline ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                                const std::filesystem::path& scratch,
                                const std::vector<EnvironmentSetting>& environment = {}) {
    std::string command;
    for (const auto& [name, value] : environment)
        command.append(name).append("=").append(ShellQuoted(value)).append(" ");
    command.append(ShellQuoted(program));
    for (const auto& a : args) command.append(" ").append(ShellQuoted(a));
    const auto errFile = scratch / "stderr.txt";
    command.append(" 2>").append(ShellQuoted(errFile.string()));
    ProcessResult run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), got);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const auto err = ReadFileBytes(errFile).value_or(std::vector<uint8_t>{});
    run.err.assign(err.begin(), err.end());
    return run;
}

// The radio simulator running in the background; stopped when this goes away. Its
// messages go to `errorLog` when one is named (appended), else where this process's go.
class Simulator {
public:
    Simulator(const std::string& program, const std::vector<std::string>& args,
              const std::filesystem::path& errorLog = {}) {
        int out[2];
        // Not handed on to other programs this process starts.
        if (pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        if (!errorLog.empty()) {
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                             0644);
        }
        std::vector<std::string> all = {program};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        // The first line is the device path.
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n') device_ += c;
        close(out[0]);
    }
    ~Simulator() { stop(); }
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    const std::string& device() const { return device_; }
    bool running() const { return pid_ > 0 && !device_.empty(); }

    // Ends the simulator (it saves its memory first when asked to) and waits for it.
    int stop() {
        if (pid_ <= 0) return exitStatus_;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return exitStatus_;
    }

private:
    pid_t pid_ = -1;
    std::string device_;
    int exitStatus_ = -1;
};

}  // namespace rv38::test
