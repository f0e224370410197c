#pragma once
// The game controller: starts games, turns absorbed balls into points and wrong-colour contacts into
// damage, ends a game by completing the level or losing the ring, plays the timed endings, and moves on
// to the next level. Every moving part polls isPlaying / isGameOver.
//
// States: Idle (neither flag), Playing (isPlaying), Ended (isGameOver). PlayGame / PlayAgain enter
// Playing; CompleteLevel and GameIsOver enter Ended; PauseGame goes back to Idle, and ResumeGame takes
// a paused game on from where it stood. The pause screen (PauseMenu) is what calls the two.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/best_scores.h"
#include "game/level.h"
#include "game/level_manager.h"
#include "game/types.h"
#include "platform/component.h"

namespace cr {

class Hint;

class GameManager : public Component {
public:
    static inline GameManager* gm = nullptr;

    // Seconds from the deciding ball to the end effect and to the result view.
    static constexpr double LEVEL_COMPLETE_EFFECT_DELAY = 0.2;
    static constexpr double LEVEL_COMPLETE_VIEW_DELAY = 1.0;
    static constexpr double GAME_OVER_EFFECT_DELAY = 0.3;
    static constexpr double GAME_OVER_VIEW_DELAY = 1.3;

    // ---- for the whole run
    std::unique_ptr<LevelManager> levelManager;
    // The current level; replaced by LevelComplete and ResetToLevel. Null only when the level file
    // could not be read at creation (see levelError): then no game can start.
    std::unique_ptr<Level> level;
    // Why there is no level, for the app to report; empty when the level file read.
    std::string levelError;
    // The level array as the scene's start-up check parsed it, set before Awake; Awake takes it rather
    // than reading and parsing the file a second time. Without it Awake reads the file itself.
    std::optional<nlohmann::json> checkedLevels;
    Hint* hint = nullptr;    // scene configuration; shown once, in the first game of the run
    bool debugKeys = true;   // R / plus / minus jump between levels; the scene sets it from --debug
    bool isFirstGame = true; // until the first PlayGame of the run
    // Games started in the run (every PlayGame that started one). A resumed game is the same game: what
    // counts games goes by this, not by isPlaying turning true.
    int gamesStarted = 0;

    // ---- per game: reset by PlayGame (score also by PlayAgain and the first frame)
    float BallSpeed = 0;               // world units per second; never falls during a game
    int Score = 0;
    int scoreMultiplier = 0;           // 0 until the first game, then from 1 upwards with no limit
    int scoreMultiplierProgress = 0;   // balls absorbed since the multiplier last changed
    bool isPlaying = false;
    bool isGameOver = false;
    int newBallsCount = 0;             // balls created since the game started (the ad decision reads it)

    // ---- set when a game ends, for the result screens; its best is kept at once, so a run closed
    // before the screen shows still keeps it
    GameResult lastResult;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void PlayGame();
    void PlayAgain();
    void PauseGame() { isPlaying = false; }
    // Playing again after PauseGame: every ball, countdown and spin goes on with what it had left. Does
    // nothing once the game has ended, or without a level.
    void ResumeGame();
    // Takes every ball off the field at the end of this frame (in flight or in its last animation), so a
    // game that is left carries none into the next.
    void RemoveBalls();
    // One absorbed ball of size `amount`: score, multiplier progress, goal check.
    void AddScore(int amount);
    // One ball that met a colour other than its own (UNKNOWN off the arcs, DEAD_ZONE on a dead zone).
    void TakeHit(ColorType ct, int amount);
    void Heal(ColorType ct, int amount);
    void NewBall() { ++newBallsCount; }
    // Leaves the level-complete screen: the next level is built, saved and put on the ring.
    void LevelComplete();
    // Debug jumps, never saved.
    void LevelNext();
    void LevelPrev();
    void ResetToLevel(int l);
    void ResetData() { ResetToLevel(0); }

private:
    void CompleteLevel();
    void GameIsOver();
    // Fills lastResult and offers the score as the level's best.
    void KeepResult(bool completed);
    void ScoreMultiplierUp();
    void UpdateSpeed();
    void ResetSpeed();
    void ResetLevelAtHit();
    void CheckDebugKeys();
    void ResetEmitter();
    // The timed endings; each waits its delay once and performs its one step.
    void PlayLevelcompleteEffect();
    void GoToLevelCompletedMenu();
    void PlayGameOverEffect();
    void GoToGameOverMenu();
};

}  // namespace cr
