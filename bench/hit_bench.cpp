// The ring's hit test: one segment's pixel test, and the colour query a ball makes when it touches the
// ring (every arc of the level, segment by segment, until one has a visible pixel there). Both run on
// the real generated ring, turned to an odd angle so the rotation is not a no-op.
//
// Query points are drawn once, before timing, from where balls really probe: the band between the
// ring's inner and outer radius, at any angle. The "gap" variant asks only points on the transparent
// gaps between segments, where no segment answers and the query must rule out all twelve: its worst
// case. Before timing, every query is checked against testing each segment the plain way.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "game_world.h"
#include "platform/scene.h"
#include "ring/color_per_pixel_detection_with_rotation.h"
#include "ring/arc.h"
#include "ring/gyro.h"
#include "ring/sub_arc.h"
#include "scene/ring_art.h"

namespace {

using namespace cr;

constexpr std::size_t POINTS = 4096;  // a power of two: the index wraps with a mask

Vec3 AtAngle(float degrees, float distance) {
    const float r = degrees * DEG_TO_RAD;
    return {-distance * std::sin(r), distance * std::cos(r), 0};
}

// The ring where the game has it (under the play view), on the first level of the level file, whose
// arcs cover all twelve segments.
struct RingWorld {
    bench::GameWorld world{1080, 1920, "hit"};
    Gyro* gyro = nullptr;

    RingWorld() {
        if (!world.Ok()) return;
        world.Frame();  // the ring builds its arcs on its first frame
        gyro = Gyro::g;
        // An angle no segment edge lines up with.
        if (gyro) gyro->rotator->SetLocalRotation(17.3f);
    }
    bool Ok(benchmark::State& state) const {
        std::size_t segments = 0;
        if (gyro)
            for (const auto& arc : gyro->arcs) segments += arc->arcs.size();
        if (segments != static_cast<std::size_t>(scene::RING_SEGMENTS)) {
            state.SkipWithError(world.Ok() ? "the first level does not cover the whole ring" : world.error.c_str());
            return false;
        }
        return true;
    }
};

std::vector<Vec3> BandPoints() {
    std::vector<Vec3> points;
    points.reserve(POINTS);
    Random random(7);
    for (std::size_t i = 0; i < POINTS; ++i)
        points.push_back(AtAngle(random.Range(0.0f, 360.0f),
                                 random.Range(scene::RING_INNER_RADIUS, scene::RING_OUTER_RADIUS)));
    return points;
}

// Points on the middle of the gaps between segments (segment k is centred on k x 30 degrees plus the
// ring's turn), at radii across the band.
std::vector<Vec3> GapPoints(float ringTurn) {
    std::vector<Vec3> points;
    points.reserve(POINTS);
    Random random(11);
    for (std::size_t i = 0; i < POINTS; ++i) {
        const int k = random.Range(0, scene::RING_SEGMENTS);
        const float angle = ringTurn + scene::RING_SEGMENT_DEGREES * (static_cast<float>(k) + 0.5f);
        points.push_back(AtAngle(angle, random.Range(scene::RING_INNER_RADIUS + 0.05f, scene::RING_OUTER_RADIUS - 0.05f)));
    }
    return points;
}

// Points around segment 0 (centred on the ring's turn) and a little beyond its band, so about half the
// queries pass the rectangle test and read a pixel: the expensive path.
std::vector<Vec3> NearSegmentPoints(float ringTurn) {
    std::vector<Vec3> points;
    points.reserve(POINTS);
    Random random(3);
    for (std::size_t i = 0; i < POINTS; ++i)
        points.push_back(AtAngle(ringTurn + random.Range(-20.0f, 20.0f),
                                 random.Range(scene::RING_INNER_RADIUS - 0.1f, scene::RING_OUTER_RADIUS + 0.1f)));
    return points;
}

void ReportAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs_per_query"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}

// One segment asked on its own (SubArc::IsCrashed): its world placement (worked out again only when
// the segment or an ancestor has moved since the last query), then the pixel.
void BM_PixelHitTest(benchmark::State& state) {
    RingWorld w;
    if (!w.Ok(state)) return;
    const ColorPerPixelDetectionWithRotation& detect = *w.gyro->subArcs[0]->colorPerPixelDetectionWithRotation;
    const std::vector<Vec3> points = NearSegmentPoints(w.gyro->rotator->LocalRotation());
    std::size_t i = 0, hits = 0;
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        const bool hit = detect.IsCrashed(points[i++ & (POINTS - 1)]);
        hits += hit;
        benchmark::DoNotOptimize(hit);
    }
    ReportAllocations(state, before);
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PixelHitTest);

// The same with the ring turned a little before every query, so the placement is worked out every
// time: a query on a frame the ring has moved. The turn itself is timed too.
void BM_PixelHitTestAfterATurn(benchmark::State& state) {
    RingWorld w;
    if (!w.Ok(state)) return;
    const ColorPerPixelDetectionWithRotation& detect = *w.gyro->subArcs[0]->colorPerPixelDetectionWithRotation;
    GameObject& ring = *w.gyro->rotator;
    const float turn = ring.LocalRotation();
    const std::vector<Vec3> points = NearSegmentPoints(turn);
    std::size_t i = 0;
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        ring.SetLocalRotation(i & 1 ? turn : turn + 0.001f);
        const bool hit = detect.IsCrashed(points[i++ & (POINTS - 1)]);
        benchmark::DoNotOptimize(hit);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_PixelHitTestAfterATurn);

// The test alone, on a transform given by value (what IsCrashed does after reading the transform).
void BM_PixelHitTestWithSprite(benchmark::State& state) {
    RingWorld w;
    if (!w.Ok(state)) return;
    const ColorPerPixelDetectionWithRotation& detect = *w.gyro->subArcs[0]->colorPerPixelDetectionWithRotation;
    const GameObject& o = detect.Object();
    const Vec3 pos = o.Position(), scale = o.LossyScale();
    const float inv = -o.Rotation();
    const std::vector<Vec3> points = NearSegmentPoints(w.gyro->rotator->LocalRotation());
    std::size_t i = 0;
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        const bool hit = ColorPerPixelDetectionWithRotation::IsCrashedWithSprite(
            pos, inv, scale, points[i++ & (POINTS - 1)], *detect.sprite, *detect.texture, detect.pivot);
        benchmark::DoNotOptimize(hit);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_PixelHitTestWithSprite);

// The colour query as it was first written: every segment of every arc in turn, each placed by the
// object's own Position, Rotation and LossyScale. The fast query must agree with it everywhere.
ColorType PlainColorQuery(const Gyro& gyro, Vec3 p) {
    for (const auto& arc : gyro.arcs)
        for (const SubArc* s : arc->arcs) {
            const ColorPerPixelDetectionWithRotation* d = s->colorPerPixelDetectionWithRotation;
            if (!d || !d->sprite || !d->texture) continue;
            const GameObject& o = d->Object();
            if (ColorPerPixelDetectionWithRotation::IsCrashedWithSprite(o.Position(), -o.Rotation(), o.LossyScale(), p,
                                                                        *d->sprite, *d->texture, d->pivot))
                return arc->CType;
        }
    return ColorType::UNKNOWN;
}

void RunColorQuery(benchmark::State& state, const std::vector<Vec3>& points, const Gyro& gyro) {
    for (const Vec3& p : points)
        if (gyro.GetColorTypeAtPosition(p) != PlainColorQuery(gyro, p)) {
            state.SkipWithError("the colour query disagrees with testing every segment");
            return;
        }
    std::size_t i = 0, unknown = 0;
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        const ColorType ct = gyro.GetColorTypeAtPosition(points[i++ & (POINTS - 1)]);
        unknown += ct == ColorType::UNKNOWN;
        benchmark::DoNotOptimize(ct);
    }
    ReportAllocations(state, before);
    state.counters["miss_share"] = static_cast<double>(unknown) / static_cast<double>(state.iterations());
}

// Where balls probe: any angle in the band.
void BM_RingColorQuery(benchmark::State& state) {
    RingWorld w;
    if (!w.Ok(state)) return;
    RunColorQuery(state, BandPoints(), *w.gyro);
}
BENCHMARK(BM_RingColorQuery);

// Only gaps: no segment answers, all twelve are tried.
void BM_RingColorQueryGap(benchmark::State& state) {
    RingWorld w;
    if (!w.Ok(state)) return;
    const std::vector<Vec3> points = GapPoints(w.gyro->rotator->LocalRotation());
    RunColorQuery(state, points, *w.gyro);
    if (state.counters["miss_share"] < 0.99) state.SkipWithError("gap points hit a segment: the ring art changed");
}
BENCHMARK(BM_RingColorQueryGap);

}  // namespace
