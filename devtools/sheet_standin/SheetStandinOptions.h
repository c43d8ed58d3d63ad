#pragma once

#include <string>
#include <vector>

#include "devtools/sheet_standin/SheetStandinServer.h"

namespace SheetStandin {

struct SheetStandinOptions {
    int port = -1;
    std::string dataPath;
    std::string recordPath;
    ESheetFault fault = ESheetFault::None;
    bool showHelp = false;
};

// args excludes the program name; `error` is set when the command line is bad.
SheetStandinOptions ParseOptions(const std::vector<std::string>& args, const std::string& defaultData,
                                 std::string& error);
std::string HelpText();

}  // namespace SheetStandin
