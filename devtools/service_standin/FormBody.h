#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ServiceStandin {

// Name and value pairs in the order they were sent; a name may repeat.
using FormFields = std::vector<std::pair<std::string, std::string>>;

// Decodes one URL-encoded component: '+' is a space, %XX a byte. A '%' not followed by two hex
// digits is kept as written, so a badly encoded body still shows in the record as sent.
std::string DecodeFormComponent(std::string_view text);

// Splits an application/x-www-form-urlencoded body into its fields, keeping their order.
FormFields ParseFormBody(std::string_view body);

// The value of the first field with this name, or nullptr.
const std::string* FindField(const FormFields& fields, std::string_view name);

}  // namespace ServiceStandin
