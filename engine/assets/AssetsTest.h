#pragma once

// Component types and the fixture the asset tests share.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/ValueCodecs.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/testing/EngineTest.h"

namespace Engine::AssetsTesting {

enum class EMood { Calm, Happy, Sleepy };

struct Row {
    std::string key;
    int count = 0;
    Ref<GameObject> target;
};

// Takes bound calls and notes what it saw when it woke up.
class Recorder : public Behaviour {
public:
    std::vector<std::string> heard;
    std::string label;
    Ref<GameObject> target;
    std::vector<std::string>* journal = nullptr;  // lifecycle steps, shared between recorders

    void Poke() { heard.push_back("Poke"); }
    void Count(int v) { heard.push_back("Count " + std::to_string(v)); }
    void Speed(float v) { heard.push_back("Speed " + std::to_string(v)); }
    void Say(const std::string& v) { heard.push_back("Say " + v); }
    void Flag(bool v) { heard.push_back(v ? "Flag true" : "Flag false"); }
    void Pick(GameObject* go) { heard.push_back("Pick " + (go ? go->name() : std::string("null"))); }

    void Awake() override;
    void OnEnable() override;
};

// Every kind of field a scene file can set.
class Everything : public Behaviour {
public:
    bool flag = false;
    int count = 0;
    int64_t big = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Quaternion q = Quaternion::identity();
    Color color;
    Rect rect;
    AnimationCurve curve;
    std::vector<int> numbers;
    std::vector<std::string> names;
    std::vector<Vector3> points;
    Ref<GameObject> other;
    Ref<Transform> place;
    Ref<Recorder> recorder;
    std::vector<Ref<GameObject>> others;
    EMood mood = EMood::Calm;
    Row row;
    std::vector<Row> rows;
    std::shared_ptr<TextAsset> note;
    Event<> onPoke;
    Event<int> onCount;
    Event<std::string> onText;
};

// Notes, at its creation step, the values and placement it was given.
class Mover : public Behaviour {
public:
    float speed = 1;
    Ref<GameObject> target;
    Ref<Mover> partner;
    float awakeSpeed = -1;
    std::string awakeTarget;
    Vector3 awakePosition;
    bool awakeParentSet = false;
    void Awake() override {
        awakeSpeed = speed;
        awakeTarget = target ? target->name() : "";
        awakePosition = transform()->position();
        awakeParentSet = transform()->parent() != nullptr;
    }
};

// Registered as a type but with a field the codecs don't know.
struct Opaque {
    int x = 0;
};
class Odd : public Behaviour {
public:
    Opaque opaque;
};

void RegisterTestTypes();
// Odd is kept apart: the asset checker reports its field.
void RegisterOddType();

// A fresh engine with the test types registered and testdata/assets installed.
class AssetsTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterTestTypes();
        InstallAssets(AssetsDir());
    }
    static std::string AssetsDir() { return std::string(HOSPITAL_ASSETS_TESTDATA) + "/assets"; }
};

}  // namespace Engine::AssetsTesting
