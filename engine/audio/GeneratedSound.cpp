#include "engine/audio/GeneratedSound.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace Engine::GeneratedSound {

namespace {

constexpr double PI = 3.14159265358979323846;

// A small generator of its own: the same seed gives the same numbers on every machine and run.
class Random {
public:
    explicit Random(std::uint32_t seed) : _state(seed ? seed : 0x9e3779b9u) {}
    std::uint32_t Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    double Unit() { return static_cast<double>(Next() >> 8) / static_cast<double>(1u << 24); }
    double Between(double low, double high) { return low + (high - low) * Unit(); }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint32_t _state;
};

// `frames` silent samples to write the sound into.
std::vector<float> Silence(std::int64_t frames) {
    return std::vector<float>(static_cast<size_t>(std::max<std::int64_t>(0, frames)));
}

// The samples with the loudest one at `peak`.
std::vector<float> Normalised(std::vector<float> samples, float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0) return samples;
    const float k = peak / loudest;
    for (float& s : samples) s *= k;
    return samples;
}

// Loudness over one note: a quick rise, then a fall that reaches silence by its end.
double Pluck(double t, double length, double attack) {
    if (t < 0 || t >= length) return 0;
    const double rise = std::min(1.0, t / attack);
    const double fall = std::pow(1.0 - t / length, 2.0);
    return rise * fall;
}

// Vowels by their two lowest formants, in Hz: a, e, i, o, u.
constexpr std::array<std::array<double, 2>, 5> VOWELS = {
    {{800, 1200}, {500, 1900}, {320, 2300}, {500, 900}, {350, 800}}};

// How strongly a vowel passes a harmonic at `hz`.
double FormantGain(const std::array<double, 2>& vowel, double hz) {
    const double a = (hz - vowel[0]) / 180.0, b = (hz - vowel[1]) / 300.0;
    return std::exp(-a * a) + 0.6 * std::exp(-b * b) + 0.04;
}

// Harmonics of the voice, and how often (in samples) their weights follow its pitch.
constexpr int MAX_HARMONICS = 24;
constexpr size_t GAIN_EVERY = 64;

// The major pentatonic scale over two octaves from C5, in semitones.
constexpr std::array<int, 10> PENTATONIC = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};

double NoteHz(int semitonesFromC5) { return 523.25 * std::pow(2.0, semitonesFromC5 / 12.0); }

}  // namespace

std::uint32_t Seed(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return h;
}

std::vector<float> Blip(std::uint32_t seed, int rate, std::int64_t maxFrames) {
    Random random(seed);
    // Anywhere over an octave and a half, so two effects of different names differ.
    const double first = 500.0 * std::pow(2.0, random.Unit() * 1.5);
    const double second = first * (random.Below(2) ? 1.5 : 0.75);
    const double length = 0.12, split = 0.05;
    const auto frames = std::min<std::int64_t>(maxFrames, static_cast<std::int64_t>(length * rate));
    std::vector<float> out = Silence(frames);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double hz = t < split ? first : second;
        phase += 2 * PI * hz / rate;
        const double envelope = t < split ? Pluck(t, split, 0.002) : Pluck(t - split, length - split, 0.002);
        out[i] = static_cast<float>(envelope * (std::sin(phase) + 0.25 * std::sin(2 * phase)));
    }
    return Normalised(std::move(out), 0.3f);
}

std::vector<float> Click(std::uint32_t seed, int rate, std::int64_t maxFrames) {
    Random random(seed);
    const double hz = random.Between(1800, 2600);
    const auto frames = std::min<std::int64_t>(maxFrames, static_cast<std::int64_t>(0.03 * rate));
    std::vector<float> out = Silence(frames);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double noise = random.Unit() * 2 - 1;
        out[i] = static_cast<float>(std::exp(-t / 0.003) * noise + std::exp(-t / 0.006) * std::sin(2 * PI * hz * t));
    }
    return Normalised(std::move(out), 0.35f);
}

std::vector<float> Babble(std::uint32_t seed, int rate, std::int64_t frames) {
    Random random(seed);
    std::vector<float> out = Silence(frames);
    const double total = static_cast<double>(out.size()) / rate;
    // A voice of its own per name, speaking in syllables grouped into words.
    const double voice = random.Between(170, 290);
    const double end = std::max(0.0, total - std::min(0.15, total * 0.1));
    double t = 0.02;
    int inWord = 0;
    while (t < end) {
        const double length = std::min(random.Between(0.11, 0.22), end - t);
        if (length < 0.04) break;
        const auto& vowel = VOWELS[static_cast<size_t>(random.Below(static_cast<int>(VOWELS.size())))];
        const double pitch = voice * random.Between(0.9, 1.15);
        const double glide = random.Between(-0.15, 0.1);  // the pitch falls or rises a little
        const bool consonant = random.Below(3) != 0;
        const auto from = static_cast<size_t>(t * rate);
        const auto to = std::min(out.size(), static_cast<size_t>((t + length) * rate));
        double phase = 0;
        std::array<double, MAX_HARMONICS + 1> gains{};
        int harmonics = 0;
        for (size_t i = from; i < to; ++i) {
            const double s = static_cast<double>(i - from) / rate;
            const double f0 = pitch * (1 + glide * s / length) * (1 + 0.02 * std::sin(2 * PI * 5 * s));
            phase += 2 * PI * f0 / rate;
            // The vowel's colour moves slowly with the pitch: weigh the harmonics now and then only.
            if ((i - from) % GAIN_EVERY == 0) {
                harmonics = std::min(MAX_HARMONICS, static_cast<int>(3500 / f0));
                for (int k = 1; k <= harmonics; ++k) gains[static_cast<size_t>(k)] = FormantGain(vowel, k * f0) / k;
            }
            // sin(k x) for every k from one sine and one cosine.
            const double c2 = 2 * std::cos(phase);
            double before = 0, now = std::sin(phase), sample = 0;
            for (int k = 1; k <= harmonics; ++k) {
                sample += gains[static_cast<size_t>(k)] * now;
                const double next = c2 * now - before;
                before = now;
                now = next;
            }
            double envelope = std::min(1.0, s / 0.015) * std::min(1.0, (length - s) / 0.04);
            // A soft hiss before the vowel, as a consonant.
            if (consonant && s < 0.025) {
                sample = sample * (s / 0.025) + (random.Unit() * 2 - 1) * 0.4 * (1 - s / 0.025);
                envelope = std::max(envelope, 0.5);
            }
            out[i] = static_cast<float>(envelope * sample);
        }
        t += length;
        // Short gaps between syllables, longer ones between words.
        if (++inWord >= 2 + random.Below(3)) {
            inWord = 0;
            t += random.Between(0.12, 0.2);
        } else {
            t += random.Between(0.02, 0.06);
        }
    }
    return Normalised(std::move(out), 0.3f);
}

std::vector<float> Tune(std::uint32_t seed, int rate, std::int64_t frames) {
    Random random(seed);
    std::vector<float> out = Silence(frames);
    const double bar = static_cast<double>(out.size()) / rate;
    constexpr int NOTES = 8;
    const double slot = bar / NOTES;
    // A melody that steps up and down the scale, over a bass that changes at the half bar.
    int degree = random.Below(5);
    std::array<double, NOTES> melody{};
    for (double& hz : melody) {
        hz = NoteHz(PENTATONIC[static_cast<size_t>(degree)]);
        degree = std::clamp(degree + random.Below(5) - 2, 0, static_cast<int>(PENTATONIC.size()) - 1);
    }
    const std::array<double, 2> bass = {NoteHz(-24 + PENTATONIC[static_cast<size_t>(random.Below(3))]),
                                        NoteHz(-24 + 7)};
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const int n = std::min(NOTES - 1, static_cast<int>(t / slot));
        const double inNote = t - n * slot;
        const double x = 2 * PI * melody[static_cast<size_t>(n)] * inNote;
        const double lead = Pluck(inNote, slot, 0.01) * std::sin(x) * (1 + 0.6 * std::cos(x));
        const int half = t < bar / 2 ? 0 : 1;
        const double inBass = t - half * bar / 2;
        const double under = Pluck(inBass, bar / 2, 0.02) * std::sin(2 * PI * bass[static_cast<size_t>(half)] * inBass);
        out[i] = static_cast<float>(0.6 * lead + 0.5 * under);
    }
    return Normalised(std::move(out), 0.25f);
}

}  // namespace Engine::GeneratedSound
