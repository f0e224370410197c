// The ring's hit test: one segment's pixel test, and the colour query a ball makes when it touches the
// ring (every arc of the level, segment by segment, until one has a visible pixel there). Both run on
// the real generated ring, turned to an odd angle so the rotation is not a no-op.
//
// Query points are drawn once, before timing, from where balls really probe: the band between the
// ring's inner and outer radius, at any angle. The "gap" variants ask only points on the transparent
// gaps between segments, where no segment answers and the query must try all twelve: its worst case.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "alloc_counter.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "game/level_environment.h"
#include "platform/scene.h"
#include "ring/color_per_pixel_detection_with_rotation.h"
#include "ring/gyro.h"
#include "ring/sub_arc.h"
#include "scene/ring_art.h"

namespace {

using namespace cr;

// Four arcs of three segments: every segment belongs to an arc, so the query can reach all twelve.
constexpr const char* kLevel = R"({"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":100,"COLOR_SET":[0,1,2,3],
  "ARCS":[{"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0,1,2]},{"COLOR_TYPE":"TYPE_2","SUB_ARCS":[3,4,5]},
          {"COLOR_TYPE":"TYPE_3","SUB_ARCS":[6,7,8]},{"COLOR_TYPE":"TYPE_4","SUB_ARCS":[9,10,11]}],
  "EMITTERS":[{"TYPE":"RANDOM_BALL","F":1}],"BALL":{"MIN_BALL_SPEED":1}})";

constexpr std::size_t kPoints = 4096;  // a power of two: the index wraps with a mask

Vec3 AtAngle(float degrees, float distance) {
    const float r = degrees * kDegToRad;
    return {-distance * std::sin(r), distance * std::cos(r), 0};
}

// The ring alone with a level, as the game builds it; the controller is a stand-in that only holds
// the level, since the ring reads nothing else of it.
struct RingWorld {
    Scene scene{SceneSettings{.screenWidth = 1080, .screenHeight = 1920}};
    GameManager manager;
    Gyro* gyro = nullptr;

    RingWorld() {
        GameManager::gm = &manager;
        scene::BuildRing(scene);
        scene.AwakePending();
        gyro = Gyro::g;
        manager.level = std::make_unique<Level>(1, nlohmann::json::parse(kLevel), RunningGameEnvironment());
        scene.Frame(1.0f / 60.0f, InputState{});
        // An angle no segment edge lines up with.
        gyro->rotator->localRotation = 17.3f;
    }
    ~RingWorld() {
        if (GameManager::gm == &manager) GameManager::gm = nullptr;
    }
};

std::vector<Vec3> BandPoints() {
    std::vector<Vec3> points;
    points.reserve(kPoints);
    Random random(7);
    for (std::size_t i = 0; i < kPoints; ++i)
        points.push_back(AtAngle(random.Range(0.0f, 360.0f),
                                 random.Range(scene::RING_INNER_RADIUS, scene::RING_OUTER_RADIUS)));
    return points;
}

// Points on the middle of the gaps between segments (segment k is centred on k x 30 degrees plus the
// ring's turn), at radii across the band.
std::vector<Vec3> GapPoints(float ringTurn) {
    std::vector<Vec3> points;
    points.reserve(kPoints);
    Random random(11);
    for (std::size_t i = 0; i < kPoints; ++i) {
        const int k = random.Range(0, scene::RING_SEGMENTS);
        const float angle = ringTurn + scene::RING_SEGMENT_DEGREES * (static_cast<float>(k) + 0.5f);
        points.push_back(AtAngle(angle, random.Range(scene::RING_INNER_RADIUS + 0.05f, scene::RING_OUTER_RADIUS - 0.05f)));
    }
    return points;
}

void ReportAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs_per_query"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}

// One segment's test as the ring calls it: the object's world transform read afresh, then the pixel.
void BM_PixelHitTest(benchmark::State& state) {
    RingWorld w;
    const ColorPerPixelDetectionWithRotation& detect = *w.gyro->subArcs[0]->colorPerPixelDetectionWithRotation;
    // Points around segment 0, so about half the queries reach the pixel read.
    std::vector<Vec3> points;
    Random random(3);
    for (std::size_t i = 0; i < kPoints; ++i)
        points.push_back(AtAngle(17.3f + random.Range(-20.0f, 20.0f),
                                 random.Range(scene::RING_INNER_RADIUS - 0.1f, scene::RING_OUTER_RADIUS + 0.1f)));
    std::size_t i = 0, hits = 0;
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        const bool hit = detect.IsCrashed(points[i++ & (kPoints - 1)]);
        hits += hit;
        benchmark::DoNotOptimize(hit);
    }
    ReportAllocations(state, before);
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PixelHitTest);

// The test alone, on a transform given by value (what IsCrashed does after reading the transform).
void BM_PixelHitTestWithSprite(benchmark::State& state) {
    RingWorld w;
    const ColorPerPixelDetectionWithRotation& detect = *w.gyro->subArcs[0]->colorPerPixelDetectionWithRotation;
    const GameObject& o = detect.Object();
    const Vec3 pos = o.Position(), scale = o.LossyScale();
    const float inv = -o.Rotation();
    const std::vector<Vec3> points = BandPoints();
    std::size_t i = 0;
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        const bool hit = ColorPerPixelDetectionWithRotation::IsCrashedWithSprite(
            pos, inv, scale, points[i++ & (kPoints - 1)], *detect.sprite, *detect.texture, detect.pivot);
        benchmark::DoNotOptimize(hit);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_PixelHitTestWithSprite);

void RunColorQuery(benchmark::State& state, const std::vector<Vec3>& points, const Gyro& gyro) {
    std::size_t i = 0, unknown = 0;
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        const ColorType ct = gyro.GetColorTypeAtPosition(points[i++ & (kPoints - 1)]);
        unknown += ct == ColorType::UNKNOWN;
        benchmark::DoNotOptimize(ct);
    }
    ReportAllocations(state, before);
    state.counters["miss_share"] = static_cast<double>(unknown) / static_cast<double>(state.iterations());
}

// Where balls probe: any angle in the band.
void BM_RingColorQuery(benchmark::State& state) {
    RingWorld w;
    RunColorQuery(state, BandPoints(), *w.gyro);
}
BENCHMARK(BM_RingColorQuery);

// Only gaps: no segment answers, all twelve are tried.
void BM_RingColorQueryGap(benchmark::State& state) {
    RingWorld w;
    const std::vector<Vec3> points = GapPoints(w.gyro->rotator->localRotation);
    RunColorQuery(state, points, *w.gyro);
    if (state.counters["miss_share"] < 0.99) state.SkipWithError("gap points hit a segment: the ring art changed");
}
BENCHMARK(BM_RingColorQueryGap);

}  // namespace
