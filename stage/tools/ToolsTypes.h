#pragma once

namespace Engine {
class TypeRegistry;
}

// "EffectManager" under its short name, with the value codec that lets a scene field name
// templates ({"resource": "Effects/Sparkle"}); the gauges, the tutorial finger, the touch points
// and the curve lines; the doctor's hand, the stethoscope step, basket, tray, tint, the small
// widgets, the generic holder "BaseStage" and tool "ToolStep", with the stage contract and manager
// and the cold cure's gauges they build on.
void RegisterStageToolsTypes(Engine::TypeRegistry& registry);
