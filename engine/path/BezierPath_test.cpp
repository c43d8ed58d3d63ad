#include "engine/path/BezierPath.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/path/PathModule.h"
#include "engine/testing/EngineTest.h"

namespace Engine {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps) << a.ToString() << " vs " << b.ToString();
    EXPECT_NEAR(a.y, b.y, eps) << a.ToString() << " vs " << b.ToString();
    EXPECT_NEAR(a.z, b.z, eps) << a.ToString() << " vs " << b.ToString();
}

class BezierPathTest : public Testing::EngineTest {
protected:
    // A path whose control points are objects at these world positions, under `parent`.
    BezierPath* MakePath(const std::vector<Vector3>& points, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create("path");
        auto* path = go->AddComponent<BezierPath>();
        for (const Vector3& p : points) {
            GameObject* point = GameObject::Create("point", parent ? parent : go->transform());
            point->transform()->SetPosition(p);
            path->controlPoints.emplace_back(point->transform());
        }
        return path;
    }
};

// A quarter of the unit circle as one cubic (handles 0.5523 along the tangents).
const float K = 0.5523f;
const std::vector<Vector3> kQuarter = {{1, 0, 0}, {1, K, 0}, {K, 1, 0}, {0, 1, 0}};
// A straight run of length 1, then one of length 3 turning up (handles on the lines, evenly spaced).
const std::vector<Vector3> kElbow = {{0, 0, 0}, {1.0f / 3, 0, 0}, {2.0f / 3, 0, 0}, {1, 0, 0},
                                     {1, 1, 0}, {1, 2, 0},        {1, 3, 0}};

struct FractionCase {
    const char* name;
    const std::vector<Vector3>* points;
    float fraction;
    int resolution;
    Vector3 expected;
    float tolerance;
    friend void PrintTo(const FractionCase& c, std::ostream* os) { *os << c.name; }
};

const float C = std::cos(22.5f * 3.14159265f / 180.0f), S = std::sin(22.5f * 3.14159265f / 180.0f);

const FractionCase kFractions[] = {
    {"StartOfThePath", &kElbow, 0, 30, {0, 0, 0}, 1e-5f},
    {"EndOfThePath", &kElbow, 1, 10, {1, 3, 0}, 1e-5f},
    // A quarter of the length is the end of the short first segment, not a quarter of the segments.
    {"ByLengthNotBySegment", &kElbow, 0.25f, 50, {1, 0, 0}, 1e-4f},
    {"HalfwayUpTheLongSegment", &kElbow, 0.5f, 50, {1, 1, 0}, 1e-4f},
    {"PastTheEndIsClampedToTheEnd", &kElbow, 1.3f, 500, {1, 3, 0}, 1e-5f},
    {"BeforeTheStartIsClampedToTheStart", &kElbow, -0.2f, 500, {0, 0, 0}, 1e-5f},
    // Finely sampled, the point lies on the arc a quarter of the way round (22.5 degrees).
    {"FineSamplingFollowsTheArc", &kQuarter, 0.25f, 500, {C, S, 0}, 2e-3f},
    // One sample per segment is the straight chord.
    {"CoarseSamplingCutsTheCorner", &kQuarter, 0.25f, 1, {0.75f, 0.25f, 0}, 1e-5f},
};

class BezierFractions : public BezierPathTest, public ::testing::WithParamInterface<FractionCase> {};

TEST_P(BezierFractions, PointAtAFractionOfTheLength) {
    const FractionCase& c = GetParam();
    BezierPath* path = MakePath(*c.points);
    ExpectNear(path->GetPointAtFraction(c.fraction, c.resolution), c.expected, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Path, BezierFractions, ::testing::ValuesIn(kFractions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BezierPathTest, LengthGrowsTowardsTheArcWithResolution) {
    BezierPath* path = MakePath(kQuarter);
    EXPECT_NEAR(path->GetLength(1), std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(path->GetLength(500), 3.14159265f / 2, 1e-3f);
    EXPECT_LT(path->GetLength(10), path->GetLength(500));
    EXPECT_EQ(path->segmentCount(), 1);
}

TEST_F(BezierPathTest, ControlPointsAreReadLiveInWorldSpace) {
    GameObject* holder = GameObject::Create("holder");
    BezierPath* path = MakePath(kElbow, holder->transform());
    // The whole path rides on its holder.
    holder->transform()->SetPosition(Vector3(10, 0, 0));
    ExpectNear(path->GetPointAtFraction(1, 30), Vector3(11, 3, 0), 1e-4f);
    holder->transform()->SetLocalScale(Vector3(2, 2, 1));
    ExpectNear(path->GetPointAtFraction(1, 30), Vector3(12, 6, 0), 1e-4f);
    // Moving one anchor changes the next answer.
    path->controlPoints.back()->SetPosition(Vector3(0, 0, 0));
    ExpectNear(path->GetPointAtFraction(1, 30), Vector3(0, 0, 0), 1e-4f);
}

TEST_F(BezierPathTest, TooFewControlPointsGiveTheFirstPoint) {
    BezierPath* one = MakePath({{2, 3, 0}});
    EXPECT_EQ(one->segmentCount(), 0);
    ExpectNear(one->GetPointAtFraction(0.5f, 30), Vector3(2, 3, 0), 1e-6f);
    auto* none = GameObject::Create("none")->AddComponent<BezierPath>();
    ExpectNear(none->GetPointAtFraction(0.5f, 30), Vector3::zero, 1e-6f);
}

TEST_F(BezierPathTest, DestroyedControlPointDoesNotCrash) {
    BezierPath* path = MakePath(kElbow);
    Destroy(path->controlPoints[3]->gameObject());
    StepFrames(1);
    const Vector3 p = path->GetPointAtFraction(0.5f, 30);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(BezierPathTest, NearestFractionAheadOfTheCurrentOne) {
    // Ten units straight to the right.
    BezierPath* path = MakePath({{0, 0, 0}, {10.0f / 3, 0, 0}, {20.0f / 3, 0, 0}, {10, 0, 0}});
    // The drag test's search: 70 steps of 0.0001 from 0.5.
    EXPECT_NEAR(path->FindNearestFractionAhead(Vector3(5.03f, 0.5f, 0), 0.5f, 70, 0.0001f, 1.0f, 500), 0.503f, 1e-4f);
    // Behind the current fraction: the nearest ahead is the current one.
    EXPECT_NEAR(path->FindNearestFractionAhead(Vector3(4.9f, 0, 0), 0.5f, 70, 0.0001f, 1.0f, 500), 0.5f, 1e-6f);
    // Too far from the path: nothing.
    EXPECT_EQ(path->FindNearestFractionAhead(Vector3(5, 3, 0), 0.5f, 70, 0.0001f, 1.0f, 500), -1.0f);
}

TEST_F(BezierPathTest, RegisteredForSceneFiles) {
    RegisterPathTypes(TypeRegistry::Instance());
    const TypeInfo* info = TypeRegistry::Instance().Find("BezierPath");
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->FindField("controlPoints"), nullptr);
    EXPECT_TRUE(info->create);
}

}  // namespace
}  // namespace Engine
