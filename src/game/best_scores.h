#pragma once
// The player's best score on each level number, and what one finished game came to.
//
// Bests live in the plain preference store as integers under "BEST_<level number>" ("BEST_1", "BEST_2",
// ...), one key per level the player has scored on. A best only ever rises: a key that is missing, or
// holds anything but a whole number above 0 (a text, a fraction, a negative number: an edited or damaged
// file), reads as no best, and the next score above 0 on that level replaces it.

#include <string>
#include <string_view>

#include "game/types.h"

namespace cr {

class PrefsStore;

class BestScores {
public:
    static constexpr std::string_view KEY_PREFIX = "BEST_";
    // "BEST_<levelNum>".
    static std::string Key(int levelNum);

    // Without a store (a scene built without saves) there are no bests and nothing is kept.
    explicit BestScores(PrefsStore* prefs) : prefs_(prefs) {}

    // The best kept for the level number; 0 when there is none.
    int Best(int levelNum) const;
    // Keeps `score` as the level's best when it beats the one kept (no best counts as 0) and saves the
    // store; true when it did. A score of 0 or less is never a best.
    bool Offer(int levelNum, int score);

private:
    PrefsStore* prefs_;
};

// One finished game as the result screens tell it. Set when the game ends (won or lost); games left
// from the pause screen leave no result.
struct GameResult {
    int levelNum = 0;       // 0: no game has finished in this run
    bool completed = false;
    int score = 0;
    int previousBest = 0;   // the level's best before this game; 0 when there was none
    bool newBest = false;   // this game set it
    int best = 0;           // the best after this game
    GoalType goal = GoalType::REACH_SCORE;
    int goalScore = 0;      // the score goal's target; negative: a level without one
    int ringHealth = 0;     // the ring's health at the end, 0..100
};

}  // namespace cr
