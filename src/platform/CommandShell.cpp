/*
 * Starts the user's command interpreter as a child process and waits for it to end, either
 * blocking in waitpid or checking on it between calls of a callback.
 */
#include "platform/CommandShell.h"

#include <cerrno>
#include <cstdlib>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace platform {

std::string CommandInterpreter() {
    for (const char* name : {"COMSPEC", "SHELL"}) {
        // A variable set to an empty string counts as unset.
        if (const char* v = std::getenv(name); v && *v)
            return v;
    }
    return "/bin/sh";
}

bool RunCommandInterpreter(const std::function<bool()>& meanwhile, int wakeFd, int periodMs) {
    const std::string shell = CommandInterpreter();
    char* const argv[] = {const_cast<char*>(shell.c_str()), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, shell.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    for (;;) {
        // Without a callback waitpid blocks and cannot return 0, so the empty function below is
        // never called.
        const pid_t done = ::waitpid(pid, &status, meanwhile ? WNOHANG : 0);
        if (done == pid || (done < 0 && errno != EINTR))
            return true;
        if (done == 0) {
            // After a false the callback still runs about once per periodMs, as poll then has no
            // descriptor and just sleeps.
            if (!meanwhile())
                wakeFd = -1;
            // The child's end is not a descriptor to wait on, so the wait is bounded.
            pollfd fd{wakeFd, POLLIN, 0};
            ::poll(&fd, wakeFd >= 0 ? 1 : 0, periodMs);
        }
    }
}

} // namespace platform
