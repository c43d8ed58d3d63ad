#include "devtools/service_standin/StandinChild.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace ServiceStandin {
namespace {

constexpr std::chrono::milliseconds PORT_LINE_LIMIT{20000};

// Waits until fd is readable or hung up; false at the limit.
bool WaitReadable(int fd, std::chrono::steady_clock::time_point deadline) {
    while (true) {
        // Worked out anew in each round, so a poll interrupted by a signal does not start the full
        // limit again.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        int n = ::poll(&p, 1, static_cast<int>(left.count()));
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return false;
    }
}

}  // namespace

StandinChild::StandinChild(const std::vector<std::string>& args) {
    // The stand-in may close a connection while a test still writes to it.
    ::signal(SIGPIPE, SIG_IGN);

    int pipeFds[2];
    // Close-on-exec keeps both original pipe ends out of the child; the dup2 action below leaves
    // it only the copy that is its stdout.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);

    std::vector<std::string> words;
    words.push_back(SERVICE_STANDIN_PATH);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    int spawned = ::posix_spawn(&_pid, SERVICE_STANDIN_PATH, &actions, nullptr, argv.data(), environ);
    // The parent's write end has to go right after the spawn: while it is open, reads from the
    // pipe would not see end of file when the child ends.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    _stdout = pipeFds[0];
    if (spawned != 0) {
        _pid = -1;
        _startOutput = std::string("spawn failed: ") + std::strerror(spawned);
        return;
    }
    _pidFd = static_cast<int>(::syscall(SYS_pidfd_open, _pid, 0));

    auto deadline = std::chrono::steady_clock::now() + PORT_LINE_LIMIT;
    while (_startOutput.find('\n') == std::string::npos) {
        if (!WaitReadable(_stdout, deadline)) return;
        // One byte at a time, so nothing after the newline is taken away from RestOfStdout.
        char c;
        if (::read(_stdout, &c, 1) != 1) return;  // the child ended without a port line
        _startOutput += c;
    }
    int port = 0;
    // sscanf alone would also accept "port  80 x"; rebuilding the line and comparing lets only the
    // exact form through.
    if (std::sscanf(_startOutput.c_str(), "port %d\n", &port) == 1 &&
        _startOutput == "port " + std::to_string(port) + "\n") {
        _port = port;
    }
}

StandinChild::~StandinChild() {
    if (_pid > 0 && !_exitCode && !StopWith(SIGTERM, std::chrono::milliseconds(10000))) {
        ::kill(_pid, SIGKILL);
        WaitForExit(std::chrono::milliseconds(10000));
    }
    if (_pidFd >= 0) ::close(_pidFd);
    if (_stdout >= 0) ::close(_stdout);
}

std::optional<int> StandinChild::WaitForExit(std::chrono::milliseconds limit) {
    if (_exitCode || _pid <= 0) return _exitCode;
    if (_pidFd >= 0) {
        // The pid descriptor turns readable when the child ends: a wait with no guessing.
        if (!WaitReadable(_pidFd, std::chrono::steady_clock::now() + limit)) return std::nullopt;
    }
    int status = 0;
    if (::waitpid(_pid, &status, 0) != _pid) return std::nullopt;
    // A child ended by SIGTERM, signal 15, gives 128 + 15 = 143.
    _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return _exitCode;
}

std::optional<int> StandinChild::StopWith(int signal, std::chrono::milliseconds limit) {
    if (_pid > 0 && !_exitCode) ::kill(_pid, signal);
    return WaitForExit(limit);
}

std::string StandinChild::RestOfStdout() {
    std::string rest;
    char buffer[256];
    ssize_t n;
    while (_stdout >= 0 && (n = ::read(_stdout, buffer, sizeof(buffer))) > 0)
        rest.append(buffer, static_cast<std::size_t>(n));
    return rest;
}

}  // namespace ServiceStandin
