/*
 * Turns gradients, min-max curves and min-max gradients into JSON and back, and registers them
 * together with the particle enums and module records. A parser tries the accepted forms of a
 * value in turn and returns false when none fits; the matching writer picks the form from the
 * value's mode, so that what it writes reads back in the same mode. Keys decides which object form
 * is present, and nested numbers, colours and curves go through the plain codecs by way of Plain
 * and WritePlainValue. RegisterParticleCodecs has to run before these types can be read or written
 * by codec.
 */
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/ValueCodecs.h"
#include "engine/content/JsonValue.h"
#include "engine/content/ModuleCodecs.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/Gradient.h"
#include "engine/render/MinMaxCurve.h"
#include "engine/render/ParticleSystem.h"

namespace Engine {

using nlohmann::json;
using V = ValueCodecs;

namespace {

// Reads a member that has a plain codec; a fault only makes the whole value wrong (the codec's
// "expected ..." message says what the value may be).
template <class T>
bool Plain(const json& j, T& out) {
    // Messages about the nested value end in this vector, so a bad key deep inside a curve still
    // gives a single message for the setting that holds it.
    std::vector<std::string> ignored;
    auto v = ReadPlainValue<T>(j, "", ignored);
    // Assigned on success only; after a fault `out` keeps what the caller put there.
    if (v) out = std::move(*v);
    return v.has_value();
}

// True when `j` is an object whose keys are all among `allowed` and include `required`.
bool Keys(const json& j, std::initializer_list<const char*> required, std::initializer_list<const char*> allowed) {
    // This test has to come first: the loop below calls it.key(), which throws on an iterator of
    // anything but an object.
    if (!j.is_object()) return false;
    for (const char* r : required)
        if (!j.contains(r)) return false;
    // One unlisted key refuses the whole object, so a misspelling such as "colours" is a fault
    // instead of a setting that is silently ignored.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known) return false;
    }
    return true;
}

// {"colors": [[time, color], ...], "alphas": [[time, alpha], ...], "mode": "Blend" or "Fixed"}
bool ParseGradient(const json& j, Gradient& g) {
    // No key is required: {} is accepted and reaches SetKeys with two empty lists.
    if (!Keys(j, {}, {"colors", "alphas", "mode"})) return false;
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    // Walks a list of [time, value] pairs, handing the time and the raw second item to `each`, and
    // stops at the first pair that is malformed or that `each` refuses.
    auto pairs = [](const json& list, auto each) {
        if (!list.is_array()) return false;
        // The order of the tests matters: k is indexed only once it is known to be an array of
        // two, and get<float>() would throw on a time that is no number. A key written as [0]
        // stops at the size test.
        for (const json& k : list)
            if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !each(k[0].get<float>(), k[1])) return false;
        return true;
    };
    // The key is added first so that its colour can be read straight into place. If that read
    // fails, the half-filled key is dropped with the local list.
    if (j.contains("colors") && !pairs(j["colors"], [&](float t, const json& c) {
            GradientColorKey key;
            key.time = t;
            colors.push_back(key);
            return Plain(c, colors.back().color);
        }))
        return false;
    // The file puts the time first but GradientAlphaKey takes the alpha first, so [0.25, 1]
    // becomes {1, 0.25}.
    if (j.contains("alphas") && !pairs(j["alphas"], [&](float t, const json& a) {
            if (!a.is_number()) return false;
            alphas.push_back(GradientAlphaKey{a.get<float>(), t});
            return true;
        }))
        return false;
    // Without a "mode" g.mode stays as the caller had it, so pass a fresh Gradient, as
    // ParseMinMaxGradient does. A mode that is not a string compares unequal to both names and is
    // refused too.
    if (j.contains("mode")) {
        if (j["mode"] == "Blend") {
            g.mode = EGradientMode::Blend;
        } else if (j["mode"] == "Fixed") {
            g.mode = EGradientMode::Fixed;
        } else {
            return false;
        }
    }
    // Reached once the whole value has proved good, so a false return from this function leaves g
    // as it was.
    g.SetKeys(std::move(colors), std::move(alphas));
    return true;
}

// Both lists are written even when empty, each key as the [time, value] pair that ParseGradient
// takes.
json WriteGradient(const Gradient& g) {
    // Started as arrays because a default json is null, and ParseGradient would refuse a null list
    // when a gradient has no keys.
    json colors = json::array(), alphas = json::array();
    for (const GradientColorKey& k : g.colorKeys) colors.push_back({WritePlainValue(k.time), WritePlainValue(k.color)});
    for (const GradientAlphaKey& k : g.alphaKeys) alphas.push_back({WritePlainValue(k.time), WritePlainValue(k.alpha)});
    json out = {{"colors", colors}, {"alphas", alphas}};
    // Blend is left out, which relies on a new Gradient starting in that mode when the value is
    // read back.
    if (g.mode == EGradientMode::Fixed) out["mode"] = "Fixed";
    return out;
}

// 2 | {"min": 1, "max": 3} | {"curve": keys, "multiplier": 2} | {"curveMin": keys, "curveMax": keys, "multiplier": 2}
bool ParseMinMaxCurve(const json& j, MinMaxCurve& c) {
    // Whole numbers and fractions both pass is_number, so 2 and 2.5 are each a constant.
    if (j.is_number()) {
        c = MinMaxCurve(j.get<float>());
        return true;
    }
    // Read ahead of the form tests because both curve forms share it; 1 leaves a curve as drawn.
    // {"min": 1, "max": 2, "multiplier": 3} gets past this read but matches none of the key sets
    // below, so it ends as a fault.
    float multiplier = 1.0f;
    if (j.is_object() && j.contains("multiplier") && !Plain(j["multiplier"], multiplier)) return false;
    // The three object forms exclude one another, since each requires keys the others do not
    // allow; their order makes no difference. A new form has to keep that true or be placed with
    // care.
    if (Keys(j, {"min", "max"}, {"min", "max"})) {
        float lo = 0, hi = 0;
        if (!Plain(j["min"], lo) || !Plain(j["max"], hi)) return false;
        c = MinMaxCurve::Between(lo, hi);
        return true;
    }
    if (Keys(j, {"curve"}, {"curve", "multiplier"})) {
        AnimationCurve curve;
        if (!Plain(j["curve"], curve)) return false;
        // The multiplier scales the curve's values: keys [[0, 0], [1, 1]] with multiplier 2 give
        // 0, 1 and 2 at times 0, 0.5 and 1.
        c = MinMaxCurve::FromCurve(multiplier, std::move(curve));
        return true;
    }
    // Both curves are required and share the one multiplier; a lone "curveMax" matches nothing and
    // falls through to the fault.
    if (Keys(j, {"curveMin", "curveMax"}, {"curveMin", "curveMax", "multiplier"})) {
        AnimationCurve lo, hi;
        if (!Plain(j["curveMin"], lo) || !Plain(j["curveMax"], hi)) return false;
        c = MinMaxCurve::BetweenCurves(multiplier, std::move(lo), std::move(hi));
        return true;
    }
    return false;
}

// The modes with a single value keep it in the Max member, so Constant writes constantMax and
// Curve writes curveMax, leaving the Min members out of the file.
json WriteMinMaxCurve(const MinMaxCurve& c) {
    switch (c.mode) {
        case ECurveMode::Constant:
            return WritePlainValue(c.constantMax);
        case ECurveMode::TwoConstants:
            return {{"min", WritePlainValue(c.constantMin)}, {"max", WritePlainValue(c.constantMax)}};
        case ECurveMode::Curve:
            return {{"curve", WritePlainValue(c.curveMax)}, {"multiplier", WritePlainValue(c.curveMultiplier)}};
        case ECurveMode::TwoCurves:
            return {{"curveMin", WritePlainValue(c.curveMin)},
                    {"curveMax", WritePlainValue(c.curveMax)},
                    {"multiplier", WritePlainValue(c.curveMultiplier)}};
    }
    // Reached only by a mode outside the four cases. The null it gives is refused by
    // ParseMinMaxCurve.
    return nullptr;
}

// colour | {"min": colour, "max": colour} | {"gradient": G} | {"gradientMin": G, "gradientMax": G}
bool ParseMinMaxGradient(const json& j, MinMaxGradient& g) {
    Color color;
    // Anything but an object is left to the colour codec, which takes forms such as "#ff0000" and
    // [0, 0, 1]. An object therefore has to be one of the three forms below.
    if (!j.is_object()) {
        if (!Plain(j, color)) return false;
        g = MinMaxGradient(color);
        return true;
    }
    if (Keys(j, {"min", "max"}, {"min", "max"})) {
        Color lo, hi;
        if (!Plain(j["min"], lo) || !Plain(j["max"], hi)) return false;
        g = MinMaxGradient::Between(lo, hi);
        return true;
    }
    if (Keys(j, {"gradient"}, {"gradient"})) {
        Gradient gradient;
        if (!ParseGradient(j["gradient"], gradient)) return false;
        g = MinMaxGradient(std::move(gradient));
        return true;
    }
    if (Keys(j, {"gradientMin", "gradientMax"}, {"gradientMin", "gradientMax"})) {
        // Reset first so that both gradients start from their defaults, since ParseGradient keeps
        // the old mode when none is given. Unlike the other forms this one changes g before the
        // parsing is done, so after a false return g may be half filled and must not be used.
        g = MinMaxGradient();
        g.mode = EGradientPickMode::TwoGradients;
        return ParseGradient(j["gradientMin"], g.gradientMin) && ParseGradient(j["gradientMax"], g.gradientMax);
    }
    return false;
}

// As with curves, the modes with one colour or one gradient read it from the Max member.
json WriteMinMaxGradient(const MinMaxGradient& g) {
    switch (g.mode) {
        case EGradientPickMode::Color:
            return WritePlainValue(g.colorMax);
        case EGradientPickMode::TwoColors:
            return {{"min", WritePlainValue(g.colorMin)}, {"max", WritePlainValue(g.colorMax)}};
        case EGradientPickMode::Gradient:
            return {{"gradient", WriteGradient(g.gradientMax)}};
        case EGradientPickMode::TwoGradients:
            return {{"gradientMin", WriteGradient(g.gradientMin)}, {"gradientMax", WriteGradient(g.gradientMax)}};
    }
    return nullptr;
}

}  // namespace

// The first argument of each registration is the type's name and the strings inside are what files
// contain, so changing one stops existing files from matching even though the code still builds.
void RegisterParticleCodecs() {
    V::AddValue<Gradient>("Gradient",
                          "{\"colors\": [[time, colour], ...], \"alphas\": [[time, alpha], ...], \"mode\": \"Blend\"}",
                          ParseGradient, WriteGradient);
    // The description becomes part of the error message, after the setting's name and "expected";
    // ParticleCodecs_test.cpp checks its opening words.
    V::AddValue<MinMaxCurve>("MinMaxCurve",
                             "a number, {\"min\": a, \"max\": b}, {\"curve\": keys, \"multiplier\": m} or "
                             "{\"curveMin\": keys, \"curveMax\": keys, \"multiplier\": m}",
                             ParseMinMaxCurve, WriteMinMaxCurve);
    V::AddValue<MinMaxGradient>("MinMaxGradient",
                                "a colour, {\"min\": colour, \"max\": colour}, {\"gradient\": gradient} or "
                                "{\"gradientMin\": gradient, \"gradientMax\": gradient}",
                                ParseMinMaxGradient, WriteMinMaxGradient);

    V::AddEnum<EParticleSimulationSpace>("EParticleSimulationSpace", {{"Local", EParticleSimulationSpace::Local},
                                                                      {"World", EParticleSimulationSpace::World}});
    V::AddEnum<EParticleScalingMode>("EParticleScalingMode", {{"Hierarchy", EParticleScalingMode::Hierarchy},
                                                              {"Local", EParticleScalingMode::Local},
                                                              {"Shape", EParticleScalingMode::Shape}});
    V::AddEnum<EParticleStopAction>("EParticleStopAction", {{"None", EParticleStopAction::None},
                                                            {"Disable", EParticleStopAction::Disable},
                                                            {"Destroy", EParticleStopAction::Destroy}});
    V::AddEnum<EParticleShapeType>("EParticleShapeType", {{"Circle", EParticleShapeType::Circle},
                                                          {"Cone", EParticleShapeType::Cone},
                                                          {"Edge", EParticleShapeType::Edge},
                                                          {"Box", EParticleShapeType::Box}});

    using PS = ParticleSystem;
    // In the records from here on each key is spelt like its member. A member added to a module
    // needs its own Field line, or files cannot set it and Instantiate does not copy it.
    V::AddRecord<ParticleBurst>("ParticleBurst")
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count)
        .Field("cycleCount", &ParticleBurst::cycleCount)
        .Field("repeatInterval", &ParticleBurst::repeatInterval)
        .Field("probability", &ParticleBurst::probability);
    // The one module record without an "enabled" field. Module records are registered under their
    // bare names, without ParticleSystem in front.
    V::AddRecord<PS::MainModule>("MainModule")
        .Field("duration", &PS::MainModule::duration)
        .Field("loop", &PS::MainModule::loop)
        .Field("startDelay", &PS::MainModule::startDelay)
        .Field("startLifetime", &PS::MainModule::startLifetime)
        .Field("startSpeed", &PS::MainModule::startSpeed)
        .Field("startSize", &PS::MainModule::startSize)
        .Field("startRotation", &PS::MainModule::startRotation)
        .Field("startColor", &PS::MainModule::startColor)
        .Field("gravityModifier", &PS::MainModule::gravityModifier)
        .Field("simulationSpace", &PS::MainModule::simulationSpace)
        .Field("simulationSpeed", &PS::MainModule::simulationSpeed)
        .Field("scalingMode", &PS::MainModule::scalingMode)
        .Field("playOnAwake", &PS::MainModule::playOnAwake)
        .Field("useUnscaledTime", &PS::MainModule::useUnscaledTime)
        .Field("maxParticles", &PS::MainModule::maxParticles)
        .Field("stopAction", &PS::MainModule::stopAction);
    V::AddRecord<PS::EmissionModule>("EmissionModule")
        .Field("enabled", &PS::EmissionModule::enabled)
        .Field("rateOverTime", &PS::EmissionModule::rateOverTime)
        .Field("bursts", &PS::EmissionModule::bursts);
    V::AddRecord<PS::ShapeModule>("ShapeModule")
        .Field("enabled", &PS::ShapeModule::enabled)
        .Field("shapeType", &PS::ShapeModule::shapeType)
        .Field("radius", &PS::ShapeModule::radius)
        .Field("radiusThickness", &PS::ShapeModule::radiusThickness)
        .Field("angle", &PS::ShapeModule::angle)
        .Field("arc", &PS::ShapeModule::arc)
        .Field("position", &PS::ShapeModule::position)
        .Field("rotation", &PS::ShapeModule::rotation)
        .Field("scale", &PS::ShapeModule::scale);
    V::AddRecord<PS::VelocityOverLifetimeModule>("VelocityOverLifetimeModule")
        .Field("enabled", &PS::VelocityOverLifetimeModule::enabled)
        .Field("x", &PS::VelocityOverLifetimeModule::x)
        .Field("y", &PS::VelocityOverLifetimeModule::y)
        .Field("z", &PS::VelocityOverLifetimeModule::z)
        .Field("space", &PS::VelocityOverLifetimeModule::space)
        .Field("speedModifier", &PS::VelocityOverLifetimeModule::speedModifier);
    V::AddRecord<PS::ForceOverLifetimeModule>("ForceOverLifetimeModule")
        .Field("enabled", &PS::ForceOverLifetimeModule::enabled)
        .Field("x", &PS::ForceOverLifetimeModule::x)
        .Field("y", &PS::ForceOverLifetimeModule::y)
        .Field("z", &PS::ForceOverLifetimeModule::z)
        .Field("space", &PS::ForceOverLifetimeModule::space);
    V::AddRecord<PS::SizeOverLifetimeModule>("SizeOverLifetimeModule")
        .Field("enabled", &PS::SizeOverLifetimeModule::enabled)
        .Field("size", &PS::SizeOverLifetimeModule::size);
    V::AddRecord<PS::ColorOverLifetimeModule>("ColorOverLifetimeModule")
        .Field("enabled", &PS::ColorOverLifetimeModule::enabled)
        .Field("color", &PS::ColorOverLifetimeModule::color);
    // Only the z rotation is a field here, so x and y are not keys a file can set.
    V::AddRecord<PS::RotationOverLifetimeModule>("RotationOverLifetimeModule")
        .Field("enabled", &PS::RotationOverLifetimeModule::enabled)
        .Field("z", &PS::RotationOverLifetimeModule::z);
}

}  // namespace Engine
