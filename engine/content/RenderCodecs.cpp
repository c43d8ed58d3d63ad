/*
 * Registers the codecs through which render enums, render assets and component references are read
 * from and written to JSON. Most types go to the shared helpers of ValueCodecs; a field of the
 * base type Texture gets a hand-built codec, because its path may lead to either of two resource
 * types. Reading runs in two steps: the codec checks the JSON and loads the resource, then hands
 * back a setter that fills a field later.
 */
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/ValueCodecs.h"
#include "engine/content/ModuleCodecs.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

namespace Engine {

namespace {

// A texture field may show a picture or a camera's target: {"resource": "path"} names either.
void AddTextureResource() {
    ValueCodec c;
    c.typeName = "Texture resource";
    c.read = [](const nlohmann::json& j, ReadContext& ctx, ValueSetter& setter) {
        // Null is a valid value and empties the field, while a path that finds nothing is an
        // error.
        if (j.is_null()) {
            setter = [](void* a, BuildContext&) { static_cast<std::shared_ptr<Texture>*>(a)->reset(); };
            return true;
        }
        // The size check rejects extra keys, and the string check must come before get, which
        // would throw on another type.
        if (!j.is_object() || j.size() != 1 || !j.contains("resource") || !j["resource"].is_string()) {
            ctx.Error("expected {\"resource\": \"path\"} or null, got " + ReadContext::Describe(j));
            return false;
        }
        const std::string path = j["resource"].get<std::string>();
        // Texture2D is tried first, so it wins if both kinds exist under one path.
        std::shared_ptr<Texture> loaded = Resources::Load<Texture2D>(path);
        if (!loaded) loaded = Resources::Load<RenderTexture>(path);
        if (!loaded) {
            ctx.Error("resource '" + path + "' (Texture2D or RenderTexture) not found");
            return false;
        }
        // The setter captures the shared pointer, so the texture stays alive as long as the setter
        // does.
        setter = [loaded](void* a, BuildContext&) { *static_cast<std::shared_ptr<Texture>*>(a) = loaded; };
        return true;
    };
    c.copy = [](const void* from, void* to, CopyContext&) {
        *static_cast<std::shared_ptr<Texture>*>(to) = *static_cast<const std::shared_ptr<Texture>*>(from);
    };
    c.write = [](const void* v, WriteContext&) {
        return ResourceValueJson(static_cast<const std::shared_ptr<Texture>*>(v)->get());
    };
    // The casts above rely on this type: each void pointer must point to a shared_ptr<Texture>,
    // not to one of a derived class.
    ValueCodecs::Add(typeid(std::shared_ptr<Texture>), std::move(c));
    ValueCodecs::AddVectorOf<std::shared_ptr<Texture>>();
}

}  // namespace

void RegisterRenderCodecs() {
    using V = ValueCodecs;
    V::AddEnum<ECameraClearFlags>("ECameraClearFlags", {{"SolidColor", ECameraClearFlags::SolidColor},
                                                        {"Depth", ECameraClearFlags::Depth},
                                                        {"Nothing", ECameraClearFlags::Nothing}});
    V::AddEnum<EMaskInteraction>("EMaskInteraction", {{"None", EMaskInteraction::None},
                                                      {"VisibleInsideMask", EMaskInteraction::VisibleInsideMask},
                                                      {"VisibleOutsideMask", EMaskInteraction::VisibleOutsideMask}});
    V::AddEnum<ESpriteDrawMode>("ESpriteDrawMode",
                                {{"Simple", ESpriteDrawMode::Simple}, {"Sliced", ESpriteDrawMode::Sliced}});
    V::AddResource<Sprite>();
    V::AddResource<Texture2D>();
    V::AddResource<Material>();
    V::AddResource<Mesh>();
    V::AddResource<RenderTexture>();
    AddTextureResource();
    V::AddRef<Camera>();
    V::AddRef<Renderer>();
}

}  // namespace Engine
