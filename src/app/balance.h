#pragma once
// What the balance tool (tools/balance) needs from one run of the game: start at a chosen level, stop
// once a number of games has ended, and write down each finished game — its level, outcome, play time,
// balls, and for a lost game what dealt the last blow. It only watches the game between frames; apart
// from the start jump it changes nothing, so a run with the probe plays exactly as one without.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/types.h"

namespace cr {

class Scene;

class BalanceProbe {
public:
    // `startLevel`: the level number (from 1) to start at instead of the saved one; a jump made before the
    // first frame, as if that level had been saved, and never saved itself. `stopAfterGames`: how many
    // ended games make AfterFrame ask the app to stop.
    BalanceProbe(Scene& scene, std::optional<int> startLevel, std::optional<int> stopAfterGames);

    // Call after every frame; true when the asked number of games has ended.
    bool AfterFrame();

    int GamesEnded() const { return static_cast<int>(games_.size()); }
    // Adds "games_played": one object per ended game, in order, with "level", "result" ("completed" or
    // "lost"), "seconds" of play, "balls" created, "score", "hits" (frames in which the ring lost health;
    // two balls landing on one frame count once) and "dead_zone_hits"; a lost game also has "loss": its
    // "cause" ("dead zone" or "wrong colour"), the broken "arc", and the colour ("ball") and "pattern" of
    // the ball closest to the ring on the frame before.
    void FillSummary(nlohmann::json& summary) const;

private:
    // A ball in flight as last seen: enough to name it if it turns out to be the one that broke the ring.
    struct SeenBall {
        std::uint64_t id = 0;  // its object's
        ColorType color = ColorType::UNKNOWN;
        std::optional<EmitterType> pattern;  // the pattern active when the ball first appeared
        float gap = 0;                       // distance left to the ring's edge
    };
    struct ArcHealth {
        ColorType color = ColorType::UNKNOWN;
        int health = 0;
    };

    void StartGame();
    void EndGame();
    nlohmann::json DescribeLoss() const;
    // Both fill `out` afresh, keeping its storage: the probe runs in every run, and a steady frame of
    // the game allocates nothing.
    void ColouredArcHealth(std::vector<ArcHealth>& out) const;
    void BallsInFlight(std::vector<SeenBall>& out);

    Scene& scene_;
    std::optional<int> stopAfterGames_;
    std::vector<nlohmann::json> games_;

    // ---- per frame: the state seen after the previous frame, and this frame's (swapped in at its end)
    bool wasPlaying_ = false;
    bool wasOver_ = false;
    std::vector<ArcHealth> arcsBefore_, arcsNow_;
    std::vector<SeenBall> ballsBefore_, ballsNow_;  // in the order of the scene's objects

    // ---- per game: reset when a game starts
    int recordedStart_ = 0;  // the controller's gamesStarted for this game
    int level_ = 0;
    double playSeconds_ = 0;
    int hits_ = 0;
    int deadZoneHits_ = 0;
    std::unordered_map<std::uint64_t, std::optional<EmitterType>> patternOf_;  // ball id -> its pattern
};

}  // namespace cr
