#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace Engine {
class SkeletonAnimation;
class Transform;
}  // namespace Engine

// The openings and endings keep their figures, backgrounds and bubbles as rows of children, one
// child per doctor or per patient, and show the one in play. A missing parent or child counts as
// nothing, so a scene that leaves a row out only loses what the row would show.
namespace FigureRows {

// Entry `index` of a per-mode list; none outside it.
Engine::Transform* At(const std::vector<Engine::Ref<Engine::Transform>>& list, int index);
Engine::Transform* Child(const Engine::Transform* parent, int index);
// Child `index` shown, every other child hidden.
void ShowOnly(const Engine::Transform* parent, int index);
// The skeleton on child `index`; none when there is no such child or it has no skeleton.
Engine::SkeletonAnimation* SkeletonAt(const Engine::Transform* parent, int index);
// The object name of child `index`, empty when there is none.
std::string NameAt(const Engine::Transform* parent, int index);

}  // namespace FigureRows
