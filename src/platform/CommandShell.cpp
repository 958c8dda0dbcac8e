/*
 * Picks a shell from the environment and runs it as a child process that inherits this process's
 * environment and open terminal.
 */
#include "platform/CommandShell.h"

#include <cerrno>
#include <cstdlib>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace platform {

std::string CommandInterpreter() {
    // A variable that is set but empty counts as unset, so the next one is tried.
    for (const char* name : {"COMSPEC", "SHELL"}) {
        if (const char* v = std::getenv(name); v && *v)
            return v;
    }
    return "/bin/sh";
}

bool RunCommandInterpreter() {
    const std::string shell = CommandInterpreter();
    char* const argv[] = {const_cast<char*>(shell.c_str()), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, shell.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    // Resumes after a signal; otherwise the caller would take the terminal back while the shell
    // still runs. The exit status is not passed on.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

} // namespace platform
