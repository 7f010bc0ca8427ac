// Programs started for the benchmarks that measure from outside, and the
// private Xvfb they run on.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

// Argv with this process's environment, Extra's NAME=VALUE entries replacing
// theirs; its standard streams on /dev/null, no descriptor kept but KeepFd.
inline pid_t Spawn(const std::vector<std::string>& Argv, const std::vector<std::string>& Extra, int KeepFd = -1) {
    std::vector<std::string> Env;
    for (char** E = environ; *E; ++E) {
        const std::string Entry = *E;
        // The '=' stays in the name, so an extra DISPLAY=:5 replaces DISPLAY=:0 but leaves a
        // variable such as DISPLAY_MODE alone.
        const std::string Name = Entry.substr(0, Entry.find('=') + 1);
        if (std::none_of(Extra.begin(), Extra.end(), [&](const std::string& X) { return X.rfind(Name, 0) == 0; }))
            Env.push_back(Entry);
    }
    Env.insert(Env.end(), Extra.begin(), Extra.end());
    // These pointers reach into the strings of Argv and Env, which must stay unchanged until
    // execve; building them before the fork spares the child any allocation.
    std::vector<char*> CArgv, CEnv;
    for (const std::string& A : Argv) CArgv.push_back(const_cast<char*>(A.c_str()));
    for (const std::string& E : Env) CEnv.push_back(const_cast<char*>(E.c_str()));
    CArgv.push_back(nullptr);
    CEnv.push_back(nullptr);
    const pid_t Pid = fork();
    if (Pid < 0) throw std::runtime_error("fork failed");
    if (Pid == 0) {
        const int Null = open("/dev/null", O_RDWR);
        for (int Fd = 0; Fd < 3; ++Fd) dup2(Null, Fd);
        for (int Fd = 3; Fd < 1024; ++Fd)
            if (Fd != KeepFd) close(Fd);
        // There is no PATH search, so the first argument has to be a path. A failed start shows up
        // only as exit status 127, since the caller already has its pid.
        execve(CArgv[0], CArgv.data(), CEnv.data());
        _exit(127);
    }
    return Pid;
}

// Reaps the child as well, so no zombie stays; a wait interrupted by a signal is repeated, any
// other error ends it.
inline void Stop(pid_t Pid) {
    kill(Pid, SIGKILL);
    while (waitpid(Pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Xvfb on the first free display, with Options added to its arguments.
struct TServer {
    pid_t Pid;
    std::string Display;

    explicit TServer(const std::vector<std::string>& Options = {}) {
        int Pipe[2];
        if (pipe(Pipe) != 0) throw std::runtime_error("pipe");
        std::vector<std::string> Argv{XVFB_PROGRAM, "-displayfd", std::to_string(Pipe[1]),
                                      "-screen",    "0",          "1280x1024x24",
                                      "-nolisten",  "tcp",        "-noreset"};
        Argv.insert(Argv.end(), Options.begin(), Options.end());
        Pid = Spawn(Argv, {}, Pipe[1]);
        // With the parent's write end closed, an Xvfb that exits early gives end of file at once
        // instead of a wait for the timeout.
        close(Pipe[1]);
        std::string Number;
        char C;
        pollfd P{Pipe[0], POLLIN, 0};
        // Reads up to the newline that ends the number, waiting at most 30 seconds for each byte;
        // "99\n" becomes display ":99".
        while (Number.find('\n') == std::string::npos && poll(&P, 1, 30000) > 0 && read(Pipe[0], &C, 1) == 1)
            Number += C;
        close(Pipe[0]);
        if (Number.find('\n') == std::string::npos) throw std::runtime_error("Xvfb did not start");
        Display = ":" + Number.substr(0, Number.find('\n'));
    }
    ~TServer() { Stop(Pid); }
    // A copy would stop the same pid a second time.
    TServer(const TServer&) = delete;
    TServer& operator=(const TServer&) = delete;
};

}  // namespace bench
