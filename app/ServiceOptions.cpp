/*
 * Declares the command-line options for service addresses and local paths, each storing its value
 * in a field of the settings passed in.
 */
#include "app/Options.h"
#include "engine/platform/device/Device.h"

namespace App {

namespace {
// Keeps a reference to `target`, so the settings must live until parsing is done. A refused value
// sets `error` and leaves `target` as it was.
OptionParser::Apply Address(std::string& target) {
    return [&target](const std::string& v, std::string& error) {
        if (!Engine::IsWebAddress(v)) {
            error = "expected an http or https address";
            return false;
        }
        target = v;
        return true;
    };
}
}  // namespace

void AddServiceOptions(OptionParser& parser, ServiceSettings& s) {
    parser.AddValue("--service", "URL", "the maker's service address (e.g. the stand-in's http://127.0.0.1:PORT)",
                    Address(s.service));
    parser.AddValue("--probe", "URL", "the connectivity probe's address (default: the service address)",
                    Address(s.probe));
    parser.AddValue("--device-store", "DIR", "where this desktop keeps downloaded language packs",
                    NonEmpty(s.deviceStore, "expected a path"));
    parser.AddValue("--push-log", "FILE", "append the local notifications the game registers to this file",
                    NonEmpty(s.localPushLog, "expected a path"));
}

}  // namespace App
