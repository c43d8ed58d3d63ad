#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// The fields of a URL-encoded form POST, sent in the order they were added.
class WebForm {
public:
    using Field = std::pair<std::string, std::string>;

    void AddField(std::string name, std::string value);
    // Integers go out as decimal text.
    template <std::integral I>
    void AddField(std::string name, I value) {
        AddField(std::move(name), std::to_string(value));
    }

    const std::vector<Field>& fields() const { return _fields; }
    bool empty() const { return _fields.empty(); }
    // The value of the first field of that name, none when there is none.
    std::optional<std::string> Find(std::string_view name) const;

    // "name=value&name=value", names and values percent-encoded; also what request logs show.
    std::string Encoded() const;

    // Reads an encoded body back into its fields, in order ("+" and %20 both read as a space).
    static WebForm Parse(std::string_view body);

private:
    std::vector<Field> _fields;
};

}  // namespace Engine
