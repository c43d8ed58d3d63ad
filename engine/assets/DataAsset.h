#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace Engine {

// A JSON record file as a resource (sound tables, built-in texts, the sticker catalogue).
struct DataAsset {
    std::string name;
    nlohmann::json data;
};

}  // namespace Engine
