#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// One element of a read XML document, namespace prefixes stripped ("loc:title" reads "title").
struct XmlElement {
    std::string name;
    // In document order, local names; namespace declarations (xmlns) are left out.
    std::vector<std::pair<std::string, std::string>> attributes;
    // All the text inside, descendants and CDATA included, in document order.
    std::string text;
    std::vector<XmlElement> children;

    const std::string* Attribute(std::string_view localName) const;
    const XmlElement* Child(std::string_view localName) const;
};

class XmlReader {
public:
    static constexpr int MAX_DEPTH = 256;

    // The root element, or none with the reason in `error` (malformed, no root, nested too deep).
    static std::optional<XmlElement> Parse(std::string_view text, std::string* error = nullptr);

    // The string table: root "data", one child per entry, its name the key and its text the
    // value. A key given twice keeps its last value.
    static std::optional<std::map<std::string, std::string>> ReadStringTable(std::string_view text,
                                                                             std::string* error = nullptr);
};

}  // namespace Engine
