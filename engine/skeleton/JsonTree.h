#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A read-only JSON document built in one pass over the text: one flat array of nodes in document
// order, strings pointing into the text (only strings with escapes are copied), numbers already
// converted. Skeleton files are large and read once, so no node costs an allocation of its own.
// Nesting is limited and numbers a double cannot hold are refused, so no input can exhaust the
// stack or turn into infinities.
class JsonTree {
public:
    enum class EType : std::uint8_t { Null, Boolean, Number, String, Array, Object };
    static constexpr int MAX_DEPTH = 256;

private:
    // A string in the text, or (decoded escapes) in the tree's own buffer.
    struct Span {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        bool decoded = false;
    };
    struct Node {
        EType type = EType::Null;
        std::uint32_t end = 0;    // one past the last node of this one's subtree
        std::uint32_t count = 0;  // elements or members
        Span key;
        Span text;
        double number = 0;
    };

public:
    // A node of the tree, or none (a member that is not there). Cheap to copy; valid while the
    // tree and its text live.
    class Value {
    public:
        Value() = default;

        explicit operator bool() const { return _tree != nullptr; }
        EType type() const { return node().type; }
        // The JSON name of the type ("object", "number", ...), for messages.
        const char* TypeName() const;
        bool IsNull() const { return type() == EType::Null; }
        bool IsNumber() const { return type() == EType::Number; }
        bool IsString() const { return type() == EType::String; }
        bool IsArray() const { return type() == EType::Array; }
        bool IsObject() const { return type() == EType::Object; }

        double Number() const { return node().number; }
        bool Boolean() const { return node().number != 0; }
        std::string_view Text() const { return _tree->View(node().text); }
        // Inside an object: the member's name.
        std::string_view Key() const { return _tree->View(node().key); }

        // Elements of an array or members of an object.
        std::size_t size() const { return node().count; }
        // The last member of that name (later duplicates win); none when absent or not an object.
        Value Member(std::string_view key) const;

        class Iterator {
        public:
            Value operator*() const { return Value(_tree, _index); }
            Iterator& operator++() {
                _index = _tree->_nodes[_index].end;
                return *this;
            }
            bool operator!=(const Iterator& other) const { return _index != other._index; }

        private:
            friend class Value;
            Iterator(const JsonTree* tree, std::uint32_t index) : _tree(tree), _index(index) {}
            const JsonTree* _tree;
            std::uint32_t _index;
        };
        Iterator begin() const { return Iterator(_tree, _index + 1); }
        Iterator end() const { return Iterator(_tree, node().end); }

    private:
        friend class JsonTree;
        Value(const JsonTree* tree, std::uint32_t index) : _tree(tree), _index(index) {}
        const Node& node() const { return _tree->_nodes[_index]; }

        const JsonTree* _tree = nullptr;
        std::uint32_t _index = 0;
    };

    // Reads `text`, which must outlive the tree. False, with a sentence in `error` naming what is
    // wrong and where (line and column), when the text is not one JSON value.
    bool Parse(std::string_view text, std::string& error);
    Value Root() const { return _nodes.empty() ? Value() : Value(this, 0); }

private:
    class Parser;

    std::string_view View(const Span& s) const {
        return std::string_view((s.decoded ? _decoded.data() : _text.data()) + s.offset, s.length);
    }

    std::string_view _text;
    std::string _decoded;
    std::vector<Node> _nodes;
};

}  // namespace Engine
