/*
 * Turns small JSON files into materials, meshes and render textures. RegisterRenderResources ties
 * one reader to each kind and file suffix, and Resources calls that reader with the file's data.
 * Each reader gets its top object from ReadObject, collects faults in a list while it goes on
 * reading, and at the end either logs them all and returns null or returns the finished object.
 * One load thus reports several faults at once, and no partly read asset gets out.
 */
#include "engine/content/RenderResources.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/content/JsonValue.h"
#include "engine/core/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace Engine {

using nlohmann::json;

namespace {

// The file's top object, or null after logging why it is not one.
std::optional<json> ReadObject(const ResourceData& d) {
    // Parses without exceptions and with comments allowed; bad syntax gives a discarded value,
    // which is not an object and so ends in the same error.
    json value = json::parse(d.bytes, nullptr, false, true);
    if (!value.is_object()) {
        Debug::LogError(d.file + ": expected a JSON object.");
        return std::nullopt;
    }
    return value;
}

void LogAll(const std::vector<std::string>& errors) {
    for (const std::string& e : errors) Debug::LogError(e);
}

// Calls `each(name, value, where)` for the members of the object at `key`; false on a fault.
template <class F>
bool EachProperty(const json& file, const std::string& key, const std::string& where, std::vector<std::string>& errors,
                  F each) {
    // The block is optional, so its absence counts as success.
    if (!file.contains(key)) return true;
    const json& block = file[key];
    if (!block.is_object()) {
        errors.push_back(where + ": " + key + ": expected an object of property names");
        return false;
    }
    // The call to each stands left of && so that it still runs after an earlier failure; the other
    // way round, the first fault would hide those behind it.
    bool ok = true;
    for (auto it = block.begin(); it != block.end(); ++it)
        ok = each(it.key(), *it, where + ": " + key + "." + it.key()) && ok;
    return ok;
}

std::shared_ptr<Material> ReadMaterial(const ResourceData& d) {
    auto file = ReadObject(d);
    if (!file) return nullptr;
    std::vector<std::string> errors;
    EMaterialLook look = EMaterialLook::Sprite;
    // The string test comes first because get<std::string> throws on another type. On a fault
    // reading goes on, but the entry in errors makes the result null.
    if (file->contains("look") &&
        (!(*file)["look"].is_string() || !Material::LookFromName((*file)["look"].get<std::string>(), look)))
        errors.push_back(d.file + ": look: expected \"Sprite\", \"Spotlight\", \"Blur\" or \"RadialArc\"");
    // Unknown keys are faults, so a misspelt block name is reported instead of being silently
    // ignored.
    for (auto it = file->begin(); it != file->end(); ++it) {
        static const char* const KEYS[] = {"look", "name", "floats", "colors", "vectors", "textures"};
        if (std::find(std::begin(KEYS), std::end(KEYS), it.key()) == std::end(KEYS))
            errors.push_back(d.file + ": " + it.key() +
                             ": unknown key (look, name, floats, colors, vectors, textures)");
    }
    // The last part of the path is the default name; a readable "name" key replaces it.
    std::string name = LastPathPart(d.path);
    if (file->contains("name")) {
        if (auto n = ReadPlainValue<std::string>((*file)["name"], d.file + ": name", errors)) name = *n;
    }
    // Built even if errors were already found, so that the property blocks below are checked too.
    // The results of EachProperty are not used: the errors list alone decides the outcome.
    auto material = Material::Create(look, name);
    EachProperty(*file, "floats", d.file, errors, [&](const std::string& p, const json& v, const std::string& at) {
        auto f = ReadPlainValue<float>(v, at, errors);
        if (f) material->SetFloat(p, *f);
        return f.has_value();
    });
    EachProperty(*file, "colors", d.file, errors, [&](const std::string& p, const json& v, const std::string& at) {
        auto c = ReadPlainValue<Color>(v, at, errors);
        if (c) material->SetColor(p, *c);
        return c.has_value();
    });
    EachProperty(*file, "vectors", d.file, errors, [&](const std::string& p, const json& v, const std::string& at) {
        auto x = ReadPlainValue<Vector4>(v, at, errors);
        if (x) material->SetVector(p, *x);
        return x.has_value();
    });
    EachProperty(*file, "textures", d.file, errors, [&](const std::string& p, const json& v, const std::string& at) {
        auto path = ReadPlainValue<std::string>(v, at, errors);
        if (!path) return false;
        // The texture is loaded as part of reading the material, so one missing texture makes the
        // whole material fail.
        auto texture = Resources::Load<Texture2D>(*path);
        if (!texture) {
            errors.push_back(at + ": texture '" + *path + "' not found");
            return false;
        }
        material->SetTexture(p, std::move(texture));
        return true;
    });
    if (!errors.empty()) {
        LogAll(errors);
        return nullptr;
    }
    return material;
}

std::shared_ptr<Mesh> ReadMesh(const ResourceData& d) {
    auto file = ReadObject(d);
    if (!file) return nullptr;
    std::vector<std::string> errors;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    // The keys may come in any order, so checks that compare one array with another wait until the
    // loop has ended.
    for (auto it = file->begin(); it != file->end(); ++it) {
        const std::string at = d.file + ": " + it.key();
        if (it.key() == "vertices") {
            if (auto v = ReadPlainValue<std::vector<Vector3>>(*it, at, errors)) vertices = std::move(*v);
        } else if (it.key() == "triangles") {
            if (auto v = ReadPlainValue<std::vector<int>>(*it, at, errors)) triangles = std::move(*v);
        } else if (it.key() == "uv") {
            if (auto v = ReadPlainValue<std::vector<Vector2>>(*it, at, errors)) uv = std::move(*v);
        } else if (it.key() == "colors") {
            if (auto v = ReadPlainValue<std::vector<Color>>(*it, at, errors)) colors = std::move(*v);
        } else {
            errors.push_back(at + ": unknown key (vertices, triangles, uv, colors)");
        }
    }
    // Four indices, for example, leave a remainder of 1 and are refused; an empty list passes.
    if (triangles.size() % 3 != 0) errors.push_back(d.file + ": triangles: expected three indices per triangle");
    // With three vertices the valid indices are 0 to 2, and 3 is reported. The loop stops at the
    // first bad index, so a wrong list does not flood the log.
    for (int i : triangles) {
        if (i < 0 || i >= static_cast<int>(vertices.size())) {
            errors.push_back(d.file + ": triangles: index " + std::to_string(i) + " has no vertex");
            break;
        }
    }
    // uv and colors are optional, but when given they need exactly one value per vertex.
    if (!uv.empty() && uv.size() != vertices.size()) errors.push_back(d.file + ": uv: expected one per vertex");
    if (!colors.empty() && colors.size() != vertices.size())
        errors.push_back(d.file + ": colors: expected one per vertex");
    if (!errors.empty()) {
        LogAll(errors);
        return nullptr;
    }
    auto mesh = Mesh::Create();
    mesh->name = LastPathPart(d.path);
    mesh->SetVertices(vertices);
    mesh->SetTriangles(triangles);
    if (!uv.empty()) mesh->SetUVs(uv);
    if (!colors.empty()) mesh->SetColors(colors);
    return mesh;
}

std::shared_ptr<RenderTexture> ReadRenderTexture(const ResourceData& d) {
    auto file = ReadObject(d);
    if (!file) return nullptr;
    // A width or height left out stays 0 and is caught by the range check below, whereas a depth
    // left out is valid as 0.
    int size[3] = {0, 0, 0};
    const char* const keys[] = {"width", "height", "depth"};
    std::vector<std::string> errors;
    for (auto it = file->begin(); it != file->end(); ++it) {
        // The position of the key in keys is also its slot in size: "height" is found at 1 and
        // fills size[1].
        const auto k = std::find_if(std::begin(keys), std::end(keys), [&](const char* key) { return it.key() == key; });
        if (k == std::end(keys)) {
            errors.push_back(d.file + ": " + it.key() + ": unknown key (width, height, depth)");
            continue;
        }
        if (auto v = ReadPlainValue<int>(*it, d.file + ": " + it.key(), errors)) size[k - std::begin(keys)] = *v;
    }
    // Skipped when there are errors already, since a value that could not be read is still 0 here
    // and would bring a second, misleading message.
    if (errors.empty() && (size[0] <= 0 || size[1] <= 0 || size[2] < 0))
        errors.push_back(d.file + ": expected a width and a height above 0 and a depth of 0 or more");
    if (!errors.empty()) {
        LogAll(errors);
        return nullptr;
    }
    auto texture = RenderTexture::Create(size[0], size[1], size[2]);
    texture->name = LastPathPart(d.path);
    return texture;
}

}  // namespace

void RegisterRenderResources() {
    // The suffix is added to the resource path: "Materials/spotlight" is read from
    // Materials/spotlight.material.json.
    Resources::RegisterLoader<Material>("material", ".material.json", ReadMaterial);
    Resources::RegisterLoader<Mesh>("mesh", ".mesh.json", ReadMesh);
    Resources::RegisterLoader<RenderTexture>("rendertexture", ".rendertexture.json", ReadRenderTexture);
}

}  // namespace Engine
