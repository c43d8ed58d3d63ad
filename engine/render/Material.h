#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture.h"

namespace Engine {

// The looks the backend knows how to draw. Their properties:
// - Sprite: the plain tinted picture ("_MainTex", "_Color").
// - Spotlight: "_MaskPosition" (centre as screen fractions), "_MaskTex" (the hole's shape),
//   "_Scale" (2.5 fully open down to 0 closed onto the centre).
// - Blur: "_Blur" from 0 (sharp) to 10 (strong).
// - RadialArc: "_Arc2", the arc shown in degrees (360 full).
enum class EMaterialLook { Sprite, Spotlight, Blur, RadialArc };

// A named look with float, vector and texture properties. Shared by reference between
// renderers (std::shared_ptr), or copied per renderer (Renderer::material()).
class Material final : public Object {
public:
    explicit Material(EMaterialLook look = EMaterialLook::Sprite, std::string name = "");
    static std::shared_ptr<Material> Create(EMaterialLook look = EMaterialLook::Sprite, std::string name = "");
    // A copy with the same look and property values (a new instance number).
    std::shared_ptr<Material> Clone() const;

    // "Sprite", "Spotlight", "Blur", "RadialArc"; false for any other name.
    static bool LookFromName(std::string_view lookName, EMaterialLook& look);
    static const char* LookName(EMaterialLook look);

    std::string name;
    EMaterialLook look() const { return _look; }

    // The look's own properties exist from the start with their resting values; others exist once set.
    bool HasProperty(std::string_view property) const;
    // 0, a zero vector, clear or null when the property does not exist.
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    Vector4 GetVector(std::string_view property) const;
    void SetVector(std::string_view property, const Vector4& value);
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const Color& value);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);

    // "_MainTex" and "_Color".
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& value) { SetColor("_Color", value); }

    // Bumped by every property write, so a backend can cache what it derives.
    uint32_t version() const { return _version; }

private:
    enum class EKind { Float, Vector, Texture };
    struct Property {
        std::string name;
        EKind kind;
        Vector4 value;  // a float sits in x; a colour in x, y, z, w
        std::shared_ptr<Texture> texture;
    };
    const Property* Find(std::string_view property) const;
    Property& FindOrAdd(std::string_view property, EKind kind);

    EMaterialLook _look;
    std::vector<Property> _properties;
    uint32_t _version = 1;
};

}  // namespace Engine
