#pragma once
// Counts what a run did, for the summary: games started, levels completed, games lost, balls created.
// It only watches the game controller after every frame; it changes nothing.

#include <cstdint>
#include <string>

#include "platform/component.h"

namespace cr::scene {

class RunStats : public Component {
public:
    // For the whole run.
    int games = 0;
    int levelsCompleted = 0;
    int gamesLost = 0;
    long long ballsCreated = 0;

    void LateUpdate() override;

    // A 64-bit digest of the game's state now (controller, ring, balls, random draws), as hex text.
    // Equal digests after the same frames mean the runs went the same way.
    std::string StateHash() const;

private:
    bool wasOver_ = false;
    int lastBallCount_ = 0;
    int countedStart_ = 0;  // the controller's gamesStarted when games were last counted
};

}  // namespace cr::scene
