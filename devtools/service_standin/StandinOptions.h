#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ServiceStandin {

// Where the maintenance window sits relative to the reply's `time`.
enum class EMaintenance { None, Now, Past, Future, StartNow, EndNow };

// Which of the two update tests a forced update should trip.
enum class EForceUpdate { None, Both, Code, Version };

// The request kinds a transport fault (close, hang, status, delay) may hit.
struct FaultScope {
    bool post = true;
    bool head = false;
    bool get = false;
};

struct StandinOptions {
    int port = -1;
    std::string dataDir;
    std::string recordPath;
    std::string package = "test.tovix.app";
    std::optional<double> exitAfterSeconds;

    bool closeConnections = false;
    bool hang = false;
    bool notJson = false;
    bool successFalse = false;
    std::optional<int> status;
    int delayMs = 0;
    FaultScope faultOn;

    std::vector<std::string> omit;
    EMaintenance maintenance = EMaintenance::None;
    EForceUpdate forceUpdate = EForceUpdate::None;
    std::optional<std::int64_t> noticeInterval;
    std::optional<std::int64_t> eventInterval;
    std::optional<std::int64_t> resetPopup;
    std::optional<std::int64_t> fixDate;
    std::optional<std::int64_t> time;
    std::optional<int> banners;
    std::optional<int> pages;
    bool ownPackage = false;
};

struct OptionsResult {
    StandinOptions options;
    bool showHelp = false;
    std::string error;  // empty when the command line was good
};

// args excludes the program name. defaultDataDir is used when --data is absent.
OptionsResult ParseStandinOptions(const std::vector<std::string>& args, const std::string& defaultDataDir);

std::string StandinHelpText();

}  // namespace ServiceStandin
