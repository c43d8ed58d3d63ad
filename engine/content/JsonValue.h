#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {

// Reads a plain value (a colour, a vector, a curve) of a content file with the same codec scene
// files use, so "#ff8800" or [1, 0.5] mean the same everywhere. `where` names the value in the
// faults added to `errors`; false when there is any. The type must hold no references.
bool ReadPlainValue(const nlohmann::json& value, std::type_index type, void* out, const std::string& where,
                    std::vector<std::string>& errors);

template <class T>
std::optional<T> ReadPlainValue(const nlohmann::json& value, const std::string& where,
                                std::vector<std::string>& errors) {
    T out{};
    if (!ReadPlainValue(value, typeid(T), &out, where, errors)) return std::nullopt;
    return out;
}

// The JSON a plain value's codec writes; null when the type has none.
nlohmann::json WritePlainValue(const void* value, std::type_index type);
template <class T>
nlohmann::json WritePlainValue(const T& value) {
    return WritePlainValue(&value, typeid(T));
}

}  // namespace Engine
