#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The sounds of clips we have no recording of yet, made from their names: every choice (pitch,
// notes, syllables) is drawn from the name's hash, so one name always sounds the same and two names
// sound different. Mono samples in [-1, 1].
namespace Engine::GeneratedSound {

// The seed every choice for `name` is drawn from.
std::uint32_t Seed(std::string_view name);

// An effect: a short two-note blip whose pitch comes from the seed, at most `maxFrames` long.
std::vector<float> Blip(std::uint32_t seed, int rate, std::int64_t maxFrames);
// A button: a click a few milliseconds long, at most `maxFrames`.
std::vector<float> Click(std::uint32_t seed, int rate, std::int64_t maxFrames);
// Narration: syllables of a voice-like babble filling `frames`, ending in a short pause.
std::vector<float> Babble(std::uint32_t seed, int rate, std::int64_t frames);
// Music: one bar of a tune, `frames` long, that ends where it begins so it can repeat seamlessly.
std::vector<float> Tune(std::uint32_t seed, int rate, std::int64_t frames);

}  // namespace Engine::GeneratedSound
