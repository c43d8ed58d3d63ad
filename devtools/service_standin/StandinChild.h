#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace ServiceStandin {

// The stand-in running as a child process of a test, as the game's tests run it.
class StandinChild {
public:
    // Starts the program with args and reads its "port N" line (bounded wait).
    explicit StandinChild(const std::vector<std::string>& args);
    ~StandinChild();
    StandinChild(const StandinChild&) = delete;
    StandinChild& operator=(const StandinChild&) = delete;

    bool Started() const { return _port > 0; }
    int Port() const { return _port; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(_port); }
    // What came on stdout instead of a port line, for failure messages.
    const std::string& StartOutput() const { return _startOutput; }

    // Exit code once the child has ended (128 + signal when a signal ended it); nullopt when it is
    // still running at the limit.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);
    std::optional<int> StopWith(int signal, std::chrono::milliseconds limit);
    // Everything the child wrote to stdout after its port line; read after it has ended.
    std::string RestOfStdout();

private:
    pid_t _pid = -1;
    int _pidFd = -1;
    int _stdout = -1;
    int _port = -1;
    std::optional<int> _exitCode;
    std::string _startOutput;
};

}  // namespace ServiceStandin
