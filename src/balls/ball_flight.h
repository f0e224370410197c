#pragma once
// Every ball's flight, stepped in one loop. What a frame of flight reads and writes for a ball — its
// position, direction, radius and flags — lies in one flat array in creation order (32 bytes a ball),
// so with tens of thousands of balls a frame streams through that array instead of visiting each
// ball's component, object and renderers on the heap. The ball's object keeps its local position
// here (GameObject::KeepLocalPositionIn), so drawing, hit tests and everything else read it as before;
// the ball keeps its own copies of direction, radius and flight flag for its readers, and writes both.
//
// The balls' colour shapes are refreshed here too, after every LateUpdate: a landed ball's every frame
// (its body fades), a flying one's only when its body's alpha or the aid's setting changed — with the
// same result as each shape refreshing itself every frame, without a visit to four components a ball.
//
// One per scene, made by the scene's first ball and kept by the scene to its end.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/bulk_stepper.h"
#include "platform/math.h"

namespace cr {

class Ball;
class Scene;

class BallFlight final : public BulkStepper {
public:
    // The scene's, made on first use.
    static BallFlight& Of(Scene& scene);
    explicit BallFlight(Scene& scene);
    ~BallFlight() override;
    BallFlight(const BallFlight&) = delete;
    BallFlight& operator=(const BallFlight&) = delete;

    // ---- kept up to date by each ball
    // Takes in an awoken ball whose object is a root (its flight is in world units), with its object's
    // local position; returns the ball's slot, which the flight renumbers as it goes (Ball::slot_).
    std::uint32_t Add(Ball& ball);
    // The ball's object takes its position back; the slot is skipped from now on.
    void Remove(std::uint32_t slot);
    void SetDirection(std::uint32_t slot, Vec3 dir) { At(slot).dir = dir; }
    void SetRadius(std::uint32_t slot, float radius) { At(slot).radius = radius; }
    void SetStarted(std::uint32_t slot) { At(slot).flags |= STARTED; }
    void SetLive(std::uint32_t slot, bool live);
    // The ball met the ring: it flies no more, and its colour shape follows its body's fade every frame.
    void Land(std::uint32_t slot);

    // Balls taken in and not removed.
    std::uint32_t Count() const { return size_ - dead_; }

    void BeginUpdates() override;
    void UpdateBefore(std::uint64_t serial) override;
    void LateUpdate() override;

private:
    static constexpr std::uint32_t STARTED = 1, LIVE = 2, IN_FLIGHT = 4;
    // This flight refreshed the ball's colour shape, with the alpha in shownFade, and nothing since.
    static constexpr std::uint32_t SHAPE_SEEN = 8;
    static constexpr std::uint32_t CHUNK = 1024;

    struct Flight {
        Vec3 position;
        Vec3 dir;
        float radius = 0;
        std::uint32_t flags = 0;  // 0 for a removed ball
    };
    // Fixed blocks, never moved, so each object's pointer to its position stays good as balls come.
    struct Chunk {
        std::array<Flight, CHUNK> flight;
        std::array<std::uint64_t, CHUNK> serial;  // the ball component's
        std::array<Ball*, CHUNK> ball;             // nullptr once removed
        // The alpha its colour shape fades with (its body's), and the one the shape last showed.
        std::array<const float*, CHUNK> fade;
        std::array<std::uint32_t, CHUNK> shownFade;  // its bits
    };

    Flight& At(std::uint32_t i) { return chunks_[i / CHUNK]->flight[i % CHUNK]; }
    std::uint64_t& SerialAt(std::uint32_t i) { return chunks_[i / CHUNK]->serial[i % CHUNK]; }
    Ball*& BallAt(std::uint32_t i) { return chunks_[i / CHUNK]->ball[i % CHUNK]; }
    const float*& FadeAt(std::uint32_t i) { return chunks_[i / CHUNK]->fade[i % CHUNK]; }
    std::uint32_t& ShownFadeAt(std::uint32_t i) { return chunks_[i / CHUNK]->shownFade[i % CHUNK]; }
    // Moves slot `from` to `to` (free), telling the ball and its object.
    void Move(std::uint32_t from, std::uint32_t to);
    // Closes the gaps removed balls left, keeping the order; only between passes.
    void Compact();
    void Step(std::uint32_t i);
    void NoteNext();
    // False when the shape would not have refreshed itself (not started, or switched off).
    static bool RefreshShape(Ball& ball);

    Scene& scene_;
    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::uint32_t size_ = 0;    // slots in use, removed ones included
    std::uint32_t dead_ = 0;    // removed, waiting for Compact
    std::uint32_t cursor_ = 0;  // the next slot this Update pass steps
    // This frame's steps: a long frame is flown in equal steps of at most 1/60 s. Per frame.
    int steps_ = 1;
    float step_ = 0;
    std::vector<Ball*> landed_;  // in creation order of their landing
    int shapesShown_ = -1;       // the colour-blind aid's setting at the last LateUpdate; -1 before one
};

}  // namespace cr
