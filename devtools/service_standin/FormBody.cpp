/*
 * Turns a URL-encoded form body into ordered name and value pairs. ParseFormBody cuts at '&' and
 * then at the first '=', and only afterwards hands each piece to DecodeFormComponent, so an
 * escaped separator such as %26 ends up inside a value and does not split a field.
 */
#include "devtools/service_standin/FormBody.h"

namespace ServiceStandin {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string DecodeFormComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            // For %2B the digits 2 and 11 give 2 * 16 + 11 = 43, the byte '+'. It stays a plus,
            // since decoded bytes are not looked at again.
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

FormFields ParseFormBody(std::string_view body) {
    FormFields fields;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t amp = body.find('&', start);
        if (amp == std::string_view::npos) amp = body.size();
        std::string_view pair = body.substr(start, amp - start);
        if (!pair.empty()) {
            std::size_t equals = pair.find('=');
            if (equals == std::string_view::npos) {
                fields.emplace_back(DecodeFormComponent(pair), std::string());
            } else {
                fields.emplace_back(DecodeFormComponent(pair.substr(0, equals)),
                                    DecodeFormComponent(pair.substr(equals + 1)));
            }
        }
        start = amp + 1;
    }
    return fields;
}

// The pointer leads into fields, so it is valid only while that vector is alive and unchanged.
const std::string* FindField(const FormFields& fields, std::string_view name) {
    for (const auto& [fieldName, value] : fields) {
        if (fieldName == name) return &value;
    }
    return nullptr;
}

}  // namespace ServiceStandin
