#pragma once

#include <string>

namespace Tovix::Module::Core {

// A local notification as the plug-in takes it, as one JSON object.
class PushData {
public:
    PushData(std::string key, std::string title, std::string contents, float duration, float renewTime, bool isTest);

    // Keys in the order key, title, contents, duration, renewTime, isTest.
    std::string SaveToJson() const;

    std::string key;
    std::string title;
    std::string contents;
    float duration;
    float renewTime;
    bool isTest;
};

}  // namespace Tovix::Module::Core
