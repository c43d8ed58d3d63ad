#pragma once

namespace Engine {
class TypeRegistry;
}

namespace MoreApp {

// The side panel's and apps page's component types, with the value codecs their fields need.
void RegisterMoreAppTypes(Engine::TypeRegistry& registry);

}  // namespace MoreApp
