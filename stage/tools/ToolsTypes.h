#pragma once

namespace Engine {
class TypeRegistry;
}

// "EffectManager" under its short name, with the value codec that lets a scene field name
// templates ({"resource": "Effects/Sparkle"}); the gauges, the tutorial finger, the touch points
// and the curve lines.
void RegisterStageToolsTypes(Engine::TypeRegistry& registry);
