/*
 * Reads play scripts, builds the shell command that plays one on a device, runs it and turns the
 * printed text back into a result. ReadRoadScript takes only the "#!" lines from a script; the
 * program gets the file itself by its path. RoadCommand joins script and device into one quoted
 * line, which PlayRoad runs through a pipe and hands to ReadRoadResult, while PlayRoadAloud lets
 * the output pass and keeps the exit status alone. Successive runs are tied together only by the
 * device's settings and packs, so HeldExperience has to be asked after a run has ended.
 */
#include "app/PlayRoad.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/storage/SettingsDatabase.h"

namespace App {

namespace {

constexpr const char* DIRECTIVE = "#!";

// A word as a POSIX shell reads it back.
std::string Quote(const std::string& word) {
    // Single quotes stop the shell from interpreting the word. A quote inside must close them, add
    // an escaped one and open them again, so it's becomes 'it'\''s'. An empty word comes out as ''
    // and still counts as an argument.
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::optional<RoadScript> ReadRoadScript(const std::string& path, std::string& error) {
    std::ifstream in(path);
    // On Linux an ifstream opens a directory and fails only when reading, which would look like an
    // empty script, so a directory is refused here.
    if (!in || std::filesystem::is_directory(path)) {
        error = "cannot read \"" + path + "\"";
        return std::nullopt;
    }
    RoadScript script;
    script.path = path;
    script.name = std::filesystem::path(path).stem().string();
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Input lines and comments count too, so the number in an error is the line's place in the
        // file, from 1.
        ++number;
        if (!StartsWith(line, DIRECTIVE)) continue;
        std::vector<std::string> words = Words(line.substr(std::string(DIRECTIVE).size()));
        const std::string what = words.empty() ? "" : words[0];
        const std::string where = path + " line " + std::to_string(number) + ": ";
        if (what == "scene" && words.size() == 2) {
            script.scene = words[1];
        } else if (what == "options" && words.size() >= 2) {
            // Options add up over several lines, whereas a later scene or seconds line replaces
            // the earlier one.
            script.options.insert(script.options.end(), words.begin() + 1, words.end());
        } else if (what == "seconds" && words.size() == 2) {
            try {
                size_t used = 0;
                script.seconds = std::stod(words[1], &used);
                // stod stops at the first character it cannot use: "90x" gives 90 with used at 2
                // of 3, and is refused. The negated comparison also refuses nan, which a plain "<=
                // 0" would let through. The throw lands in the same catch as stod's own
                // exceptions, so they share one message.
                if (used != words[1].size() || !(script.seconds > 0)) throw std::invalid_argument(words[1]);
            } catch (const std::exception&) {
                error = where + "\"#! seconds\" needs a number of seconds above 0";
                return std::nullopt;
            }
        } else {
            error = where + "expected \"#! scene NAME\", \"#! options ...\" or \"#! seconds N\"";
            return std::nullopt;
        }
    }
    return script;
}

std::vector<RoadScript> RoadScriptsIn(const std::string& folder, std::string& error) {
    std::vector<std::string> paths;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".input") paths.push_back(entry.path().string());
    if (ec) error = "cannot read the folder \"" + folder + "\"";
    // A directory is listed in no set order; sorting keeps the playing order the same on every
    // machine.
    std::sort(paths.begin(), paths.end());
    std::vector<RoadScript> scripts;
    for (const std::string& path : paths) {
        std::optional<RoadScript> script = ReadRoadScript(path, error);
        // One bad script gives up the whole list. The caller tells this from a folder without
        // scripts by the text in error.
        if (!script) return {};
        scripts.push_back(std::move(*script));
    }
    return scripts;
}

std::string RoadResult::Verdict() const {
    if (passed()) return "passed";
    if (!failure.empty()) return "FAILED: " + (StartsWith(failure, "input script ") ? failure.substr(13) : failure);
    if (status != 0) return "FAILED: exit status " + std::to_string(status);
    return "FAILED: the script did not reach its end";
}

RoadResult ReadRoadResult(const std::string& printed, int status) {
    // A road line opens with a time, as in "  3.52 s  "; the two spaces after the "s" are part of
    // the match.
    static const std::regex ROAD(R"(^ *[0-9]+\.[0-9]+ s  )");
    RoadResult result;
    result.status = status;
    result.out = printed;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        const bool road = std::regex_search(line, ROAD);
        if (road || StartsWith(line, "ran ") || StartsWith(line, "hospital: ")) result.shown.push_back(line);
        if (road) {
            result.road.push_back(line);
            if (const size_t at = line.find("s  scene loaded: "); at != std::string::npos)
                result.scenes.push_back(line.substr(at + 17));
        } else if (StartsWith(line, "ran ")) {
            // "ran 24.60 virtual seconds ..." gives 24.6. Only the words ", the script ended"
            // count as an end; a run that failed or ran out of time prints this line without them.
            std::sscanf(line.c_str(), "ran %lf", &result.seconds);
            result.ended = line.find(", the script ended") != std::string::npos;
        } else if (StartsWith(line, "hospital: ")) {
            const size_t at = line.find("input script ");
            result.failure = at != std::string::npos ? line.substr(at) : line.substr(10);
        }
    }
    return result;
}

std::string RoadCommand(const RoadScript& script, const RoadDevice& device) {
    std::vector<std::string> words = {device.hospital, device.window ? "--window" : "--headless"};
    auto add = [&words](std::initializer_list<std::string> more) { words.insert(words.end(), more); };
    add({"--language", "english", "--settings", device.settings, "--device-store", device.packs});
    if (!device.service.empty()) add({"--service", device.service});
    if (!device.assets.empty()) add({"--assets", device.assets});
    if (!device.window && !device.wallClock.empty()) add({"--wall-clock", device.wallClock});
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", script.seconds);
    add({"--input", script.path});
    // A window's frames come as fast as the machine draws them: there the script's waits and its
    // end bound the run, not a count of seconds meant for the virtual clock.
    if (!device.window) add({"--seconds", seconds});
    if (!script.scene.empty()) add({"--scene", script.scene});
    // The device's extras must stay behind the script's options, because the last one given wins.
    words.insert(words.end(), script.options.begin(), script.options.end());
    words.insert(words.end(), device.extra.begin(), device.extra.end());
    std::string command;
    for (const std::string& w : words) command += (command.empty() ? "" : " ") + Quote(w);
    return command;
}

RoadResult PlayRoad(const RoadScript& script, const RoadDevice& device) {
    std::string printed;
    // The redirection stays outside the quoted words so that the shell acts on it and complaints
    // arrive in the same pipe.
    FILE* pipe = popen((RoadCommand(script, device) + " 2>&1").c_str(), "r");
    // Worded like the program's own complaint, so that the parser files it as the failure.
    if (!pipe) return ReadRoadResult("hospital: cannot start " + device.hospital + "\n", -1);
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) printed.append(buffer, n);
    const int status = pclose(pipe);
    // A signal becomes 128 plus its number, as shells report it: signal 11 gives 139.
    return ReadRoadResult(printed, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

int PlayRoadAloud(const RoadScript& script, const RoadDevice& device) {
    // Text still in our buffer would otherwise appear after the child's output.
    std::fflush(stdout);
    const int status = std::system(RoadCommand(script, device).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

std::string RoadTableHead() { return "script            result  virtual time  experience  scenes"; }

std::string RoadTableRow(const RoadScript& script, const RoadResult& result) {
    std::string scenes;
    for (const std::string& s : result.scenes) scenes += (scenes.empty() ? "" : " > ") + s;
    char row[256];
    std::snprintf(row, sizeof row, "%-17s %-7s %10.2f s  %10d  ", script.name.c_str(),
                  result.passed() ? "passed" : "FAILED", result.seconds, result.experience);
    std::string out = row + scenes;
    // Puts the reason, without its "FAILED: ", on a second line under the result column: 17
    // characters of name and a space make 18.
    if (!result.passed()) out += "\n" + std::string(18, ' ') + result.Verdict().substr(8);
    return out;
}

int HeldExperience(const std::string& settings) {
    // Opening a store makes one; a device that never ran holds nothing.
    std::error_code ec;
    if (!std::filesystem::exists(settings, ec)) return 0;
    Engine::PrefMap values;
    auto store = Engine::SettingsDatabase::Open(settings, values);
    int held = 0;
    // A key that is missing or does not hold an int adds nothing; 40 and 5 give 45.
    for (const char* key : {"allExp", "resultExp"})
        if (auto it = values.find(key); it != values.end())
            if (const int* value = std::get_if<int>(&it->second)) held += *value;
    return held;
}

}  // namespace App
