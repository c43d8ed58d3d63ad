/*
 * Builds the per-user log path from the environment and adds the flag that fills LogSettings; its
 * help text takes in the path as resolved when the flag is added.
 */
#include <cstdlib>
#include <string>

#include "app/Options.h"

namespace App {

std::string DefaultLogPath() {
    // An empty variable counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/hospital/hospital.log";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/hospital/hospital.log";
}

void AddLogOptions(OptionParser& parser, LogSettings& s) {
    parser.AddFlag("--verbose",
                   "show every log line on the terminal, not only warnings and errors (so do debug builds); "
                   "the whole log of a run is kept in " +
                       DefaultLogPath(),
                   [&s] { s.verbose = true; });
}

}  // namespace App
