#pragma once

#include <string>

#include "engine/core/Action.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace Engine {
class SkeletonAnimation;
class SpriteRenderer;
}  // namespace Engine

// What the stomachache cure's steps share beyond the common tool moves: sounds by key, keys that
// name the patient, effects by number, and the way its guides end.
namespace StomachacheTool {

// Where the patient's idle and reactions are found: "game02_stomachache/<name>".
constexpr const char* ANIMATIONS = "game02_stomachache/";
std::string Animation(const std::string& name);

void Play(const std::string& key);
void Stop(const std::string& key);
// `pattern` with {0} the patient skeleton's object name ("stomach_drug_{0}_chewing").
std::string PatientKey(const std::string& pattern, const Engine::SkeletonAnimation* patient);
void PlayEffect(int index, const Engine::Vector3& at);
// The sprite's alpha to `alpha` in `time`.
Engine::Tween FadeAlpha(Engine::SpriteRenderer* sp, float alpha, float time);

// Rewinds a guide to its start (the pulsed parts get their resting size back) and ends it.
void StopGuide(Engine::Sequence& guide);

}  // namespace StomachacheTool
