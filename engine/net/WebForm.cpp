/*
 * Keeps form fields as an ordered list and converts them to and from a URL-encoded body. Duplicate
 * names are kept, and Find returns the first.
 */
#include "engine/net/WebForm.h"

#include "engine/net/UrlEscape.h"

namespace Engine {

void WebForm::AddField(std::string name, std::string value) { _fields.emplace_back(std::move(name), std::move(value)); }

std::optional<std::string> WebForm::Find(std::string_view name) const {
    for (const Field& f : _fields)
        if (f.first == name) return f.second;
    return std::nullopt;
}

std::string WebForm::Encoded() const {
    std::string out;
    for (const Field& f : _fields) {
        // Each pair writes at least "=", so a non-empty output means that a pair came before.
        if (!out.empty()) out.push_back('&');
        out += EscapeUrl(f.first);
        out.push_back('=');
        out += EscapeUrl(f.second);
    }
    return out;
}

WebForm WebForm::Parse(std::string_view body) {
    WebForm form;
    while (!body.empty()) {
        const size_t amp = body.find('&');
        const std::string_view pair = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
        // Skips the gaps left by "&&" or a leading "&".
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        const std::string_view name = pair.substr(0, eq);
        // "k" alone gets an empty value, and "a=b=c" splits at the first "=".
        const std::string_view value = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
        // Decoding after the split keeps an encoded "&" or "=" inside its field.
        form.AddField(UnescapeUrl(name, true), UnescapeUrl(value, true));
    }
    return form;
}

}  // namespace Engine
