#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

// Plain records read from and written to JSON. A record lists its fields once, and that list
// serves both directions:
//
//   struct Book {
//       std::string id;
//       int32_t shelf_order = 0;
//       std::optional<Link> cover;        // absent when the reply leaves it out
//       std::vector<Author> authors;      // empty when the reply leaves it out
//       template <class V> void Describe(V& v) {
//           v.Field("id", id);
//           v.Field("shelf_order", shelf_order);
//           v.Field("cover", cover);
//           v.Field("authors", authors);
//       }
//   };
//   std::string error;
//   std::optional<Book> book = Json::Read<Book>(body, &error);   // none, and `error` says why
//   std::string text = Json::Write(*book);
//
// Field types: std::string, bool, every integer type up to 64 bits, float, double, records,
// std::optional of any of them, std::vector of any of them.
//
// Reading. Fields are matched by name; extra members are ignored; a missing member or a null
// keeps the field's default (an optional stays absent, a vector empty). Integers are read in the
// full range of their type, and a value outside it is an error, never a wrapped number. Web
// services are often loose about types, so these are read too: a number given as text ("13")
// for a number field; a number or boolean for a text field (as its JSON text: 13, 1.5, "true");
// "true"/"false" (any case) or 0/1 for a boolean; a whole float (13.0, 1e3) for an integer; empty
// text for a number keeps its default. Anything else of the wrong type (an object where text is
// wanted, "abc" for an integer) is an error. Text that is not JSON, or whose top is not an object,
// gives no record. Errors name the member's path: "shelf.books[2].shelf_order: ...".
//
// Writing. Members come out in declared order, compact; an absent optional is left out; floats
// and doubles in their shortest round-trip form (0.1f writes 0.1); booleans as true and false;
// non-finite numbers as null.
class JsonReader;
class JsonWriter;

template <class T>
concept JsonRecord = std::is_class_v<T> && requires(T& t, JsonReader& r, JsonWriter& w) {
    t.Describe(r);
    t.Describe(w);
};

namespace JsonDetail {
// A value inside a parsed document; only Json.cpp sees what it is.
struct Node;

class Context {
public:
    bool failed() const { return !_error.empty(); }
    const std::string& error() const { return _error; }
    void Fail(std::string_view what);
    size_t Enter(std::string_view member);
    size_t EnterIndex(size_t index);
    void Leave(size_t mark) { _path.resize(mark); }

private:
    std::string _path;
    std::string _error;
};

class Document {
public:
    ~Document();
    Document(Document&&) noexcept;
    // None when the text is not JSON or its top is not an object; `error` says which.
    static std::optional<Document> Parse(std::string_view text, std::string& error);
    const Node* root() const;

private:
    struct Impl;
    explicit Document(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

// Null for a member that is missing or null.
const Node* Member(const Node* object, std::string_view name);
bool IsObject(const Node* node);
bool IsArray(const Node* node);
bool IsNull(const Node* node);
size_t ArraySize(const Node* node);
const Node* ArrayAt(const Node* node, size_t index);
const char* KindName(const Node* node);

void ReadText(const Node* node, std::string& out, Context& ctx);
void ReadBool(const Node* node, bool& out, Context& ctx);
void ReadSigned(const Node* node, int64_t& out, int64_t min, int64_t max, Context& ctx);
void ReadUnsigned(const Node* node, uint64_t& out, uint64_t max, Context& ctx);
void ReadNumber(const Node* node, double& out, Context& ctx);

void WriteText(std::string& out, std::string_view value);
void WriteSigned(std::string& out, int64_t value);
void WriteUnsigned(std::string& out, uint64_t value);
void WriteFloat(std::string& out, float value);
void WriteDouble(std::string& out, double value);

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
}  // namespace JsonDetail

class JsonReader {
public:
    JsonReader(const JsonDetail::Node* object, JsonDetail::Context& ctx) : _object(object), _ctx(ctx) {}

    template <class T>
    void Field(std::string_view name, T& value) {
        if (_ctx.failed()) return;
        const JsonDetail::Node* node = JsonDetail::Member(_object, name);
        if (!node) return;
        const size_t mark = _ctx.Enter(name);
        ReadValue(node, value, _ctx);
        if (!_ctx.failed()) _ctx.Leave(mark);
    }

    template <class T>
    static void ReadValue(const JsonDetail::Node* node, T& out, JsonDetail::Context& ctx) {
        using namespace JsonDetail;
        if constexpr (std::is_same_v<T, std::string>) {
            ReadText(node, out, ctx);
        } else if constexpr (std::is_same_v<T, bool>) {
            ReadBool(node, out, ctx);
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            int64_t v = out;
            ReadSigned(node, v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), ctx);
            out = static_cast<T>(v);
        } else if constexpr (std::is_integral_v<T>) {
            uint64_t v = out;
            ReadUnsigned(node, v, std::numeric_limits<T>::max(), ctx);
            out = static_cast<T>(v);
        } else if constexpr (std::is_floating_point_v<T>) {
            double v = out;
            ReadNumber(node, v, ctx);
            out = static_cast<T>(v);
        } else if constexpr (IsOptional<T>::value) {
            typename T::value_type v{};
            ReadValue(node, v, ctx);
            if (!ctx.failed()) out = std::move(v);
        } else if constexpr (IsVector<T>::value) {
            if (!IsArray(node)) {
                ctx.Fail(std::string("expected an array, got ") + KindName(node));
                return;
            }
            const size_t n = ArraySize(node);
            out.clear();
            out.reserve(n);
            for (size_t i = 0; i < n && !ctx.failed(); ++i) {
                const size_t mark = ctx.EnterIndex(i);
                out.emplace_back();
                const Node* item = ArrayAt(node, i);
                if (!IsNull(item)) ReadValue(item, out.back(), ctx);
                if (!ctx.failed()) ctx.Leave(mark);
            }
        } else {
            static_assert(JsonRecord<T>,
                          "a JSON field must be text, a number, a boolean, a record, or an optional or vector of them");
            if (!IsObject(node)) {
                ctx.Fail(std::string("expected an object, got ") + KindName(node));
                return;
            }
            JsonReader nested(node, ctx);
            out.Describe(nested);
        }
    }

private:
    const JsonDetail::Node* _object;
    JsonDetail::Context& _ctx;
};

class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : _out(out) {}

    template <class T>
    void Field(std::string_view name, const T& value) {
        if constexpr (JsonDetail::IsOptional<T>::value) {
            if (!value) return;
        }
        if (!_first) _out.push_back(',');
        _first = false;
        JsonDetail::WriteText(_out, name);
        _out.push_back(':');
        WriteValue(_out, value);
    }

    template <class T>
    static void WriteValue(std::string& out, const T& value) {
        using namespace JsonDetail;
        if constexpr (std::is_same_v<T, std::string>) {
            WriteText(out, value);
        } else if constexpr (std::is_same_v<T, bool>) {
            out += value ? "true" : "false";
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            WriteSigned(out, value);
        } else if constexpr (std::is_integral_v<T>) {
            WriteUnsigned(out, value);
        } else if constexpr (std::is_same_v<T, float>) {
            WriteFloat(out, value);
        } else if constexpr (std::is_floating_point_v<T>) {
            WriteDouble(out, static_cast<double>(value));
        } else if constexpr (IsOptional<T>::value) {
            if (value) {
                WriteValue(out, *value);
            } else {
                out += "null";
            }
        } else if constexpr (IsVector<T>::value) {
            out.push_back('[');
            bool first = true;
            for (const auto& item : value) {
                if (!first) out.push_back(',');
                first = false;
                WriteValue(out, item);
            }
            out.push_back(']');
        } else {
            static_assert(JsonRecord<T>,
                          "a JSON field must be text, a number, a boolean, a record, or an optional or vector of them");
            out.push_back('{');
            JsonWriter nested(out);
            // Describe lists the fields for both directions; the writer only reads them.
            const_cast<T&>(value).Describe(nested);
            out.push_back('}');
        }
    }

private:
    std::string& _out;
    bool _first = true;
};

class Json {
public:
    // Fills `record` from the text; on failure the record may be partly filled and `error` says why.
    template <JsonRecord T>
    static bool ReadInto(std::string_view text, T& record, std::string* error = nullptr) {
        std::string why;
        std::optional<JsonDetail::Document> doc = JsonDetail::Document::Parse(text, why);
        if (!doc) {
            if (error) *error = std::move(why);
            return false;
        }
        JsonDetail::Context ctx;
        JsonReader reader(doc->root(), ctx);
        record.Describe(reader);
        if (ctx.failed()) {
            if (error) *error = ctx.error();
            return false;
        }
        if (error) error->clear();
        return true;
    }

    template <JsonRecord T>
    static std::optional<T> Read(std::string_view text, std::string* error = nullptr) {
        T record{};
        if (!ReadInto(text, record, error)) return std::nullopt;
        return record;
    }

    template <JsonRecord T>
    static std::string Write(const T& record) {
        std::string out;
        JsonWriter::WriteValue(out, record);
        return out;
    }

    // True when the text parses as JSON and its top is an object.
    static bool IsObjectText(std::string_view text);
};

}  // namespace Engine
