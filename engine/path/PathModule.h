#pragma once

namespace Engine {

class TypeRegistry;

// The path component under its short name ("BezierPath"), with its scene-file fields.
void RegisterPathTypes(TypeRegistry& registry);

}  // namespace Engine
