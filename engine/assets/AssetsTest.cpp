/*
 * Holds the lifecycle notes of the Recorder component and the registration of the types the asset
 * tests use. The registered strings are the names that scene files and bindings refer to, so
 * renaming one breaks the test data. Types are entered in TypeRegistry and their field types in
 * ValueCodecs, since a field needs both to be loaded.
 */
#include "engine/assets/AssetsTest.h"

#include "engine/core/TypeRegistry.h"

namespace Engine::AssetsTesting {

// Notes the step if a test has set a journal, with the target as seen at that moment: "Awake Door
// target=Key", or "Awake Door" without one. Fields set too late would show up as a missing target.
void Recorder::Awake() {
    if (journal) journal->push_back("Awake " + gameObject()->name() + (target ? " target=" + target->name() : ""));
}

void Recorder::OnEnable() {
    if (journal) journal->push_back("OnEnable " + gameObject()->name());
}

void RegisterTestTypes() {
    auto& r = TypeRegistry::Instance();
    // The methods cover the argument modes of a binding: none, int, float, text, bool and object.
    r.Register<Recorder>("Recorder")
        .Base<Behaviour>()
        .Field("label", &Recorder::label)
        .Field("target", &Recorder::target)
        .Method("Poke", &Recorder::Poke)
        .Method("Count", &Recorder::Count)
        .Method("Speed", &Recorder::Speed)
        .Method("Say", &Recorder::Say)
        .Method("Flag", &Recorder::Flag)
        .Method("Pick", &Recorder::Pick);
    r.Register<Everything>("Everything")
        .Base<Behaviour>()
        .Field("flag", &Everything::flag)
        .Field("count", &Everything::count)
        .Field("big", &Everything::big)
        .Field("speed", &Everything::speed)
        .Field("precise", &Everything::precise)
        .Field("label", &Everything::label)
        .Field("v2", &Everything::v2)
        .Field("v3", &Everything::v3)
        .Field("v4", &Everything::v4)
        .Field("q", &Everything::q)
        .Field("color", &Everything::color)
        .Field("rect", &Everything::rect)
        .Field("curve", &Everything::curve)
        .Field("numbers", &Everything::numbers)
        .Field("names", &Everything::names)
        .Field("points", &Everything::points)
        .Field("other", &Everything::other)
        .Field("place", &Everything::place)
        .Field("recorder", &Everything::recorder)
        .Field("others", &Everything::others)
        .Field("mood", &Everything::mood)
        .Field("row", &Everything::row)
        .Field("rows", &Everything::rows)
        .Field("note", &Everything::note)
        .Field("onPoke", &Everything::onPoke)
        .Field("onCount", &Everything::onCount)
        .Field("onText", &Everything::onText);
    r.Register<Mover>("Mover")
        .Base<Behaviour>()
        .Field("speed", &Mover::speed)
        .Field("target", &Mover::target)
        .Field("partner", &Mover::partner);

    // Codecs for the field types that belong to the tests: references to Recorder and Mover, the
    // enum, the Row record and the text asset. Without them CheckAssets would report fields such
    // as Everything.recorder and Everything.mood.
    ValueCodecs::AddRef<Recorder>();
    ValueCodecs::AddRef<Mover>();
    ValueCodecs::AddEnum<EMood>("EMood", {{"Calm", EMood::Calm}, {"Happy", EMood::Happy}, {"Sleepy", EMood::Sleepy}});
    ValueCodecs::AddRecord<Row>("Row")
        .Field("key", &Row::key)
        .Field("count", &Row::count)
        .Field("target", &Row::target);
    ValueCodecs::AddResource<TextAsset>();
}

// Opaque is given no codec on purpose, so a test that calls this gets a fault for the field.
void RegisterOddType() {
    TypeRegistry::Instance().Register<Odd>("Odd").Base<Behaviour>().Field("opaque", &Odd::opaque);
}

}  // namespace Engine::AssetsTesting
