#pragma once
// Runs part of a test with an ordinary user's permissions. The superuser may read and write
// any file, so rules about permissions only show for an ordinary user: run by the superuser,
// the body runs in a child process as "nobody"; run by anyone else, it runs in a child as
// that user. The body returns what went wrong ("" when all held); the child's answer comes
// back through a pipe.

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace rv38::test {

// Lets the ordinary user into `folder` (and create files there).
inline void OpenToEveryone(const std::filesystem::path& folder) {
    std::filesystem::permissions(folder, std::filesystem::perms::all);
}

// The body's complaint, "" when it held; "could not become an ordinary user: ..." when the
// child could not drop its rights.
inline std::string AsOrdinaryUser(const std::function<std::string()>& body) {
    int channel[2];
    if (::pipe(channel) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        ::close(channel[0]);
        std::string answer;
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody || ::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
                ::setuid(nobody->pw_uid) != 0)
                answer = "could not become an ordinary user";
        }
        if (answer.empty()) answer = body();
        if (!answer.empty()) (void)!::write(channel[1], answer.data(), answer.size());
        ::close(channel[1]);
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, got);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "the ordinary user's part of the test ended abnormally";
    return answer;
}

}  // namespace rv38::test
