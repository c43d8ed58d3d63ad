/*
 * Converts single values to and from JSON through the codec registered for their type. Reading
 * takes two steps: the codec parses into a setter, then the setter writes to the caller's object.
 */
#include "engine/content/JsonValue.h"

#include "engine/assets/ValueCodecs.h"

namespace Engine {

bool ReadPlainValue(const nlohmann::json& value, std::type_index type, void* out, const std::string& where,
                    std::vector<std::string>& errors) {
    const ValueCodec* codec = ValueCodecs::Find(type);
    if (!codec) {
        errors.push_back(where + ": no value codec for " + ShortTypeName(type));
        return false;
    }
    std::vector<PendingReference> references;
    ReadContext ctx(errors, references);
    ctx.file = where;
    ValueSetter setter;
    if (!codec->read(value, ctx, setter)) return false;
    // Collected references are dropped on return, so a value holding one is refused before
    // anything is written to out.
    if (!references.empty()) {
        errors.push_back(where + ": object references have no meaning here");
        return false;
    }
    BuildContext build;
    if (setter) setter(out, build);
    return true;
}

nlohmann::json WritePlainValue(const void* value, std::type_index type) {
    const ValueCodec* codec = ValueCodecs::Find(type);
    if (!codec) return nullptr;
    WriteContext ctx;
    return codec->write(value, ctx);
}

}  // namespace Engine
