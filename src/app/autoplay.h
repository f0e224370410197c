#pragma once
// The built-in player. It uses only what a person has: it presses the on-screen buttons with the
// pointer and turns the ring by dragging, deciding from what is on screen (the balls in flight, the
// ring's arcs and angle). It plays level after level, leaves every result view by its buttons, resumes a
// paused game and closes ads by their close button.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/player_model.h"

#include "platform/input.h"
#include "platform/math.h"

namespace cr {

class Scene;
class Ball;
class Button;
class Camera;
class AdOverlay;

struct AutoPlaySettings {
    // Frames a ball must have been on screen before the player reacts to it (0: at once).
    int reactionFrames = 0;
    // Largest turn of the ring per frame the player drags for, degrees (the ring itself caps at 30).
    float maxTurnPerFrame = 30;
    // Frames to wait on a still screen before pressing one of its buttons.
    int buttonDelayFrames = 20;

    // A good human player: a quarter-second reaction and a calmer hand.
    static AutoPlaySettings Human() { return {.reactionFrames = 15, .maxTurnPerFrame = 14, .buttonDelayFrames = 45}; }

    // A modelled person (player_model.h) instead of the fixed reaction and hand above; its generator is
    // seeded with `modelSeed`.
    std::optional<PlayerProfile> profile;
    std::uint64_t modelSeed = 0;

    // The named profile of a players file (assets/players.json); false with a sentence in `error`.
    static bool ForProfile(std::string_view name, const std::string& playersText, std::uint64_t seed,
                           AutoPlaySettings& out, std::string& error);
};

class AutoPlayer {
public:
    AutoPlayer(Scene& scene, AutoPlaySettings settings);

    // Writes this frame's pointer into `input` (keys the caller set stay as they are).
    void BeforeFrame(InputState& input);

    int ButtonsPressed() const { return buttonsPressed_; }

private:
    void Steer(InputState& in);
    void ReleaseDrag(InputState& in);
    void Press(InputState& in, Vec2 at);
    void ReleasePress(InputState& in);
    const AdOverlay* VisibleAd(const Camera& cam) const;
    bool PressVisibleButton(InputState& in);
    const Ball* MostUrgentBall();
    // Where on the ring (world degrees) the nearest arc of this colour is centred, relative to `angle`.
    bool ArcOffset(int colorType, float ballAngle, float& offset) const;
    // Drags the finger by a turn of `turn` degrees this frame (or re-grabs when out of room).
    void Drag(InputState& in, float turn);
    // The modelled player's turn for this frame.
    float ModelTurn();
    // Width in degrees of the arc of this colour nearest to the ball, and of one segment.
    float ArcWidth(int colorType, float ballAngle) const;

    Scene& scene_;
    AutoPlaySettings settings_;
    std::uint64_t frame_ = 0;
    // Drag state: the finger is down at `dragPos` while steering.
    bool dragging_ = false;
    bool releasing_ = false;
    Vec2 dragPos_;
    // Button press in progress: down on one frame, up on the next.
    bool pressing_ = false;
    Vec2 pressPos_;
    int stillFrames_ = 0;
    Vec3 lastCamera_;
    int buttonsPressed_ = 0;
    // Ball object id -> the frame it was first seen in this round; a round ends after 512 balls.
    struct Seen {
        std::uint64_t frame = 0;
        std::uint64_t round = 0;  // 0: never seen
    };
    std::unordered_map<std::uint64_t, Seen> firstSeen_;
    std::uint64_t round_ = 1;
    int seenThisRound_ = 0;
    std::vector<const Ball*> balls_;  // this frame's, kept so a frame of play allocates nothing

    // ---- the modelled player only; per run except where noted
    std::unique_ptr<PlayerModel> model_;
    std::unordered_map<std::uint64_t, double> readyAt_;  // ball id -> game time its reaction is over
    std::uint64_t targetId_ = 0;                         // the ball being turned for (0: none)
    // The turn under way: what is left of it and over how many frames (per target, reset on a new one).
    double turnLeft_ = 0;
    int turnFrames_ = 0;
    double correctAt_ = 0;  // game time the eye may correct the last turn
};

}  // namespace cr
