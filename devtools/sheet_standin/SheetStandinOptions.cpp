/*
 * Turns the command line into a SheetStandinOptions and words the help text. ParseOptions walks
 * the arguments once and stops at the first error, which it leaves in the caller's string; the
 * options it returns then are only partly filled. The accepted fault names come from the server's
 * own table, for parsing, error and help alike.
 */
#include "devtools/sheet_standin/SheetStandinOptions.h"

#include <charconv>

namespace SheetStandin {

// `error` must be empty on entry, since the loop runs only while it is. A repeated option
// overwrites the earlier one.
SheetStandinOptions ParseOptions(const std::vector<std::string>& args, const std::string& defaultData,
                                 std::string& error) {
    SheetStandinOptions options;
    options.dataPath = defaultData;
    for (size_t i = 0; i < args.size() && error.empty(); ++i) {
        const std::string& word = args[i];
        // Returns before the check for --port, so help can be asked for on its own.
        if (word == "-h" || word == "--help") {
            options.showHelp = true;
            return options;
        }
        // Advances i past the value, so the loop does not read it again as an option.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = word + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (word == "--port") {
            const std::string* v = value();
            if (!v) break;
            int port = -1;
            auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), port);
            // The end check rejects trailing text: "80x" parses as 80 but stops before the x. An
            // empty word or a number too big for int sets ec.
            if (ec != std::errc() || end != v->data() + v->size() || port < 0 || port > 65535)
                error = "--port needs a port number (0: any free port)";
            options.port = port;
        } else if (word == "--data") {
            if (const std::string* v = value()) options.dataPath = *v;
        } else if (word == "--record") {
            if (const std::string* v = value()) options.recordPath = *v;
        } else if (word == "--fault") {
            const std::string* v = value();
            if (!v) break;
            if (auto fault = ParseFault(*v)) {
                options.fault = *fault;
            } else {
                error = "--fault is one of " + FaultNames();
            }
        } else {
            error = "unknown argument \"" + word + "\"";
        }
    }
    // An earlier error is kept; -1 means that --port was never given.
    if (error.empty() && options.port < 0) error = "--port is required";
    return options;
}

std::string HelpText() {
    return "usage: sheet_standin --port N [options]\n"
           "The sound designers' spreadsheet script on 127.0.0.1, for the sound-sheet tool.\n"
           "  --port N        listen here (0: a free port); prints \"port N\" once listening\n"
           "  --data FILE     the spreadsheet: {\"sheetId\": ..., \"tabs\": {TAB: [rows]}}\n"
           "  --record FILE   append every request as one JSON line\n"
           "  --fault NAME    one of " +
           FaultNames() + "\n";
}

}  // namespace SheetStandin
