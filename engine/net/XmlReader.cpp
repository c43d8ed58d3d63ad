/*
 * Reads XML through pugixml into either a tree of XmlElement copies or a flat map from key to
 * text. Both entry points parse and check the root in Load, collect the reason for a failure
 * locally and pass it on through Report, which also empties the caller's message on success. Parse
 * then copies the tree recursively in Convert, under a depth limit. ReadStringTable only loops
 * over the root's children and gathers their text without recursion, so that limit does not apply
 * to it.
 */
#include "engine/net/XmlReader.h"

#include <pugixml.hpp>

namespace Engine {

namespace {
// The result is a view into the caller's characters and must not outlive them.
std::string_view LocalName(std::string_view name) {
    const size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool IsNamespaceDeclaration(std::string_view name) { return name == "xmlns" || name.starts_with("xmlns:"); }

// Walks without recursion: a hostile document may nest far deeper than the stack.
void AppendText(const pugi::xml_node& root, std::string& out) {
    pugi::xml_node c = root.first_child();
    while (c) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
        // Going down skips the climb below, so a node's children come before its next sibling and
        // text stays in document order.
        if (c.type() == pugi::node_element && c.first_child()) {
            c = c.first_child();
            continue;
        }
        while (c != root && !c.next_sibling()) c = c.parent();
        // The climb stops at the root without looking at its siblings, so text beside the root is
        // never taken in.
        if (c == root) break;
        c = c.next_sibling();
    }
}

bool Convert(const pugi::xml_node& node, XmlElement& out, int depth, std::string& error) {
    // The root has depth 0, so an element at depth 256 still converts and one at 257 fails the
    // whole read. This bounds the recursion.
    if (depth > XmlReader::MAX_DEPTH) {
        error = "XML nested deeper than " + std::to_string(XmlReader::MAX_DEPTH) + " elements";
        return false;
    }
    out.name = LocalName(node.name());
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        if (IsNamespaceDeclaration(a.name())) continue;
        out.attributes.emplace_back(std::string(LocalName(a.name())), a.value());
    }
    // Runs at each level, so a piece of text is copied once into every element that encloses it.
    AppendText(node, out.text);
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        out.children.emplace_back();
        // The reference to the new child stays valid, because the call grows the child's own
        // vector and not this one.
        if (!Convert(c, out.children.back(), depth + 1, error)) return false;
    }
    return true;
}

bool Load(pugi::xml_document& doc, std::string_view text, std::string& error) {
    // A value of a single space is still a value.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), options, pugi::encoding_auto);
    if (!r) {
        error = std::string("malformed XML at byte ") + std::to_string(r.offset) + ": " + r.description();
        return false;
    }
    if (!doc.document_element()) {
        error = "XML has no root element";
        return false;
    }
    return true;
}

void Report(std::string* error, std::string why) {
    if (error) *error = std::move(why);
}
}  // namespace

const std::string* XmlElement::Attribute(std::string_view localName) const {
    for (const auto& a : attributes)
        if (a.first == localName) return &a.second;
    return nullptr;
}

const XmlElement* XmlElement::Child(std::string_view localName) const {
    for (const XmlElement& c : children)
        if (c.name == localName) return &c;
    return nullptr;
}

std::optional<XmlElement> XmlReader::Parse(std::string_view text, std::string* error) {
    pugi::xml_document doc;
    std::string why;
    XmlElement root;
    // Convert runs only after Load succeeded, and whichever of them fails has filled the reason.
    if (!Load(doc, text, why) || !Convert(doc.document_element(), root, 0, why)) {
        Report(error, std::move(why));
        return std::nullopt;
    }
    Report(error, {});
    return root;
}

std::optional<std::map<std::string, std::string>> XmlReader::ReadStringTable(std::string_view text,
                                                                             std::string* error) {
    pugi::xml_document doc;
    std::string why;
    if (!Load(doc, text, why)) {
        Report(error, std::move(why));
        return std::nullopt;
    }
    const pugi::xml_node root = doc.document_element();
    if (LocalName(root.name()) != "data") {
        Report(error, "string table root is '" + std::string(LocalName(root.name())) + "', expected 'data'");
        return std::nullopt;
    }
    std::map<std::string, std::string> table;
    for (pugi::xml_node entry = root.first_child(); entry; entry = entry.next_sibling()) {
        if (entry.type() != pugi::node_element) continue;
        std::string value;
        AppendText(entry, value);
        // Assignment replaces an earlier value. Keys that differ only in their prefix, such as
        // "a:x" and "b:x", also share one entry.
        table[std::string(LocalName(entry.name()))] = std::move(value);
    }
    Report(error, {});
    return table;
}

}  // namespace Engine
