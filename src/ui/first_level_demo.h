#pragma once
// The first-level demonstration: before a new player's first game on level 1, a ball flies in over the
// real ring, the ring turns (a hand drags it) until the ball meets the arc of its own colour, and the
// ball is absorbed, under one line that says what to do. A tap anywhere skips it. It is shown once per
// device (GameData::isDemoSeen, saved when it ends or is skipped), and only in runs that allow it: the
// app allows it where a person plays live, never in headless, autoplayed, recorded or replayed runs,
// so their frames and state hashes stay what they were.
//
// The controller stays idle while it runs (not playing), so nothing of the level moves, counts down or
// draws a random number; when it ends the game starts as the play button would have started it. The
// ring stays where the demonstration turned it. The press that skips is the demonstration's alone: a
// screen-wide button takes it, and the game starts on the first frame after the finger has left the
// screen, so neither the ring's drag nor the hand hint sees any of it.

#include "game/types.h"
#include "platform/component.h"

namespace cr {

class ColorSymbolMark;
class GameObject;
class SpriteRenderer;
class Text;

class FirstLevelDemo : public Component {
public:
    static inline FirstLevelDemo* demo = nullptr;

    // The timeline, seconds from the start. The ball flies the whole way in one go, the ring turns
    // while it is on its way and is in place well before it arrives.
    static constexpr float FADE = 0.3f;
    static constexpr float FLIGHT_END = 2.6f;
    static constexpr float TURN_START = 0.9f;
    static constexpr float TURN_END = 2.1f;
    static constexpr float ABSORB = 0.3f;  // the ball sinks into the ring
    static constexpr float GLOW = 0.5f;    // and the ring flares where it went in
    static constexpr float DURATION = 4.0f;
    static constexpr float START_DISTANCE = 6.0f;  // where the game's balls start too
    static constexpr float HAND_TRAVEL = 1.2f;     // world units the hand drags, sideways

    // ---- scene configuration
    bool allowed = false;               // this run may show it
    GameObject* visuals = nullptr;      // everything drawn; on only while it runs
    GameObject* ball = nullptr;         // placed on the line straight above the ring centre
    SpriteRenderer* ballBody = nullptr;
    SpriteRenderer* ballTrail = nullptr;
    float ballRadius = 0.15f;           // as a small ball of the game
    ColorSymbolMark* symbol = nullptr;  // the colour-blind aid's shape on the ball, as the game's balls have
    SpriteRenderer* glow = nullptr;     // flares where the ball is absorbed; one unit across at scale 1
    GameObject* hand = nullptr;         // its starting place is where the scene put it
    SpriteRenderer* handImage = nullptr;
    Text* line = nullptr;
    Text* skipNote = nullptr;

    // ---- per run
    // The next Run shows it whatever was saved, and saves nothing (--view demo, for screenshots).
    bool forced = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // A game about to start on level 1 in a run that allows it, for a player who has not seen it (or
    // `forced`); it needs the ring and a level.
    bool ShouldShow() const;
    // Starts it; the game starts when it ends or is skipped.
    void Run();
    bool IsRunning() const { return running_; }
    // Seconds since Run, while it runs.
    float Elapsed() const { return t_; }
    // The colour the ball has and the turn the ring makes (degrees, counter-clockwise), for this run.
    ColorType BallColor() const { return ballColor_; }
    float RingTurn() const { return ringTurn_; }

private:
    // Every part where it stands t seconds in.
    void Pose(float t);
    // Hides it, saves that it was seen; the game starts now or, after a skipping press, on the first
    // frame the pointer is neither down nor let go.
    void End(bool startNow);
    void StartGame();

    // ---- per showing
    bool running_ = false;
    bool remember_ = true;
    bool startPending_ = false;
    bool absorbSounded_ = false;
    float t_ = 0;
    std::uint64_t startFrame_ = 0;  // the frame Run came in: a press in it is the play button's
    float ringFrom_ = 0, ringTurn_ = 0;
    ColorType ballColor_ = ColorType::TYPE_1;
    float handX_ = 0, handScale_ = 1;  // where and how large the scene put the hand
};

}  // namespace cr
