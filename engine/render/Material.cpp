/*
 * Keeps a material's properties in a small list searched by name. The constructor fills in what
 * the look needs, getters go through Find and fall back to a neutral value, and setters go through
 * FindOrAdd, which also moves the version on. A backend can compare versions to see whether its
 * derived data is out of date.
 */
#include "engine/render/Material.h"

namespace Engine {

Material::Material(EMaterialLook look, std::string name_) : name(std::move(name_)), _look(look) {
    // An unnamed material takes its look's name, for example "Blur".
    if (name.empty()) name = LookName(look);
    SetColor("_Color", Color::white);
    SetTexture("_MainTex", nullptr);
    switch (look) {
        case EMaterialLook::Sprite:
            break;
        case EMaterialLook::Spotlight:
            SetVector("_MaskPosition", Vector4(0.5f, 0.5f, 0.0f, 0.0f));
            SetTexture("_MaskTex", nullptr);
            SetFloat("_Scale", 2.5f);
            break;
        case EMaterialLook::Blur:
            SetFloat("_Blur", 0.0f);
            break;
        case EMaterialLook::RadialArc:
            SetFloat("_Arc2", 360.0f);
            break;
    }
    // The setters above have already raised the counter, so it is put back for each new material
    // to start at 1 whatever its look.
    _version = 1;
}

std::shared_ptr<Material> Material::Create(EMaterialLook look, std::string name) {
    return std::make_shared<Material>(look, std::move(name));
}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(_look, name);
    // Replaces the resting values the constructor has just set. Textures are shared with the
    // source, as only their pointers are copied, and the copy's version starts at 1 again.
    copy->_properties = _properties;
    return copy;
}

bool Material::LookFromName(std::string_view lookName, EMaterialLook& look) {
    // Compares against LookName, so the spellings live in one place. A new look has to be added to
    // this list as well as to that switch. On failure the output argument is left unchanged.
    for (EMaterialLook l :
         {EMaterialLook::Sprite, EMaterialLook::Spotlight, EMaterialLook::Blur, EMaterialLook::RadialArc}) {
        if (lookName == LookName(l)) {
            look = l;
            return true;
        }
    }
    return false;
}

const char* Material::LookName(EMaterialLook look) {
    switch (look) {
        case EMaterialLook::Sprite:
            return "Sprite";
        case EMaterialLook::Spotlight:
            return "Spotlight";
        case EMaterialLook::Blur:
            return "Blur";
        case EMaterialLook::RadialArc:
            return "RadialArc";
    }
    return "Sprite";
}

const Material::Property* Material::Find(std::string_view property) const {
    for (const auto& p : _properties)
        if (p.name == property) return &p;
    return nullptr;
}

// The version rises even when the same value is written again. The returned reference may dangle
// once another property is added, so the setters assign through it at once.
Material::Property& Material::FindOrAdd(std::string_view property, EKind kind) {
    ++_version;
    for (auto& p : _properties) {
        if (p.name == property) {
            // The last writer decides the kind; the setter then changes either the value or the
            // texture and leaves the other as it was.
            p.kind = kind;
            return p;
        }
    }
    _properties.push_back({std::string(property), kind, Vector4::zero, nullptr});
    return _properties.back();
}

bool Material::HasProperty(std::string_view property) const { return Find(property) != nullptr; }

float Material::GetFloat(std::string_view property) const {
    const Property* p = Find(property);
    // The kind is not checked, so reading a vector property this way gives its x: 1 for a white
    // "_Color".
    return p ? p->value.x : 0.0f;
}

void Material::SetFloat(std::string_view property, float value) {
    FindOrAdd(property, EKind::Float).value = Vector4(value, 0, 0, 0);
}

Vector4 Material::GetVector(std::string_view property) const {
    const Property* p = Find(property);
    return p ? p->value : Vector4::zero;
}

void Material::SetVector(std::string_view property, const Vector4& value) {
    FindOrAdd(property, EKind::Vector).value = value;
}

Color Material::GetColor(std::string_view property) const {
    const Property* p = Find(property);
    if (!p) return Color::clear;
    return Color(p->value.x, p->value.y, p->value.z, p->value.w);
}

void Material::SetColor(std::string_view property, const Color& value) {
    // Stored as a plain vector, so GetVector reads the same four numbers back.
    FindOrAdd(property, EKind::Vector).value = Vector4(value.r, value.g, value.b, value.a);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    const Property* p = Find(property);
    return p ? p->texture : nullptr;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    FindOrAdd(property, EKind::Texture).texture = std::move(texture);
}

}  // namespace Engine
