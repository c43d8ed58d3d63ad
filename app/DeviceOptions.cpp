/*
 * Registers the options that describe the device a run plays on and stores them in DeviceSettings.
 * Nothing is applied to the device here. The language and the store page are checked as they are
 * parsed, so a bad one is refused with a message that goes back through `error`.
 */
#include "app/Options.h"
#include "engine/platform/device/Device.h"

namespace App {

void AddDeviceOptions(OptionParser& parser, DeviceSettings& s) {
    parser.AddValue("--language", "NAME", "device language: an English name or a locale (default: the environment's)",
                    [&s](const std::string& v, std::string& error) {
                        // The parsed language serves only as a test. The setting keeps the text as
                        // typed, so its reader has to parse it again.
                        if (Engine::Device::ParseLanguage(v) == Engine::ESystemLanguage::Unknown) {
                            error = "unknown language '" + v + "'";
                            return false;
                        }
                        s.language = v;
                        return true;
                    });
    parser.AddValue("--package", "NAME", "the app's package name, sent to the service in release runs",
                    NonEmpty(s.package, "expected a package name"));
    parser.AddValue("--store-page", "URL", "the web address the desktop opens for an app's store page, {0} its package",
                    [&s](const std::string& v, std::string& error) {
                        // The address is checked and stored with its {0} still in place.
                        if (!Engine::IsWebAddress(v)) {
                            error = "expected an http or https address";
                            return false;
                        }
                        s.storePage = v;
                        return true;
                    });
    parser.AddFlag("--debug-build", "run as a debug build (test package name, service log, packaged bundles)",
                   [&s] { s.debugBuild = true; });
}

}  // namespace App
