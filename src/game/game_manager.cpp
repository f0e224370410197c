#include "game/game_manager.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "balls/ball.h"
#include "balls/emitter.h"
#include "fx/audio_controller.h"
#include "fx/game_over_effect.h"
#include "fx/level_completed_effect.h"
#include "game/running_game.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "ring/gyro.h"
#include "ring/touch_control.h"
#include "services/brisko_analytics.h"
#include "ui/camera_view_mover.h"
#include "ui/goal_hint.h"
#include "ui/hint.h"

namespace cr {
namespace {

constexpr std::string_view LEVEL_COMPLETED_EFFECT = "LevelCompletedEffect";
constexpr std::string_view GAME_OVER_EFFECT = "GameOverEffect";

// Scores saturate instead of overflowing: an endless level played for days must not wrap to negative.
int AddSaturated(int a, long long b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void GameManager::Awake() {
    gm = this;
    // Without a readable level file there is nothing to play; the reason stays in levelError for the app,
    // which checks the file at start and reports it there.
    try {
        if (checkedLevels) {
            levelManager = std::make_unique<LevelManager>(std::move(*checkedLevels), RunningGameEnvironment());
            checkedLevels.reset();
        } else {
            levelManager = std::make_unique<LevelManager>(*GetScene().GetServices().resources, RunningGameEnvironment());
        }
        level = levelManager->GetLevel();
        BallSpeed = level->minBallSpeed;
    } catch (const std::exception& e) {
        levelError = e.what();
        log::Line("no level to play: " + levelError);
    }
}

void GameManager::Start() {
    Score = 0;
    isPlaying = false;
    isGameOver = false;
    ResetEmitter();
    if (BriskoAnalytics::instance) BriskoAnalytics::instance->CustomEvent("NewUser_BDS");
}

void GameManager::Update() {
    if (debugKeys) CheckDebugKeys();
}

void GameManager::OnDestroy() {
    if (gm == this) gm = nullptr;
}

// At most one jump per frame; R wins over plus, plus over minus.
void GameManager::CheckDebugKeys() {
    const Input& input = GetScene().GetInput();
    if (input.KeyDown(Key::R)) {
        ResetToLevel(0);
        return;
    }
    if (input.KeyDown(Key::Plus) || input.KeyDown(Key::KeypadPlus)) {
        LevelNext();
        return;
    }
    if (input.KeyDown(Key::Minus) || input.KeyDown(Key::KeypadMinus)) LevelPrev();
}

// Leaves Score, isGameOver and the ring alone: the first game of a run relies on the first-frame reset
// and the ring's own first frame; later games come through PlayAgain.
void GameManager::PlayGame() {
    if (!level) {
        log::Line("no level to play: " + levelError);
        return;
    }
    ++gamesStarted;
    newBallsCount = 0;
    scoreMultiplier = 1;
    scoreMultiplierProgress = 0;
    ResetSpeed();
    isPlaying = true;
    if (isFirstGame) {
        if (hint) hint->Show();
        isFirstGame = false;
    }
    if (TouchControl::tc) TouchControl::tc->InitialSpin();
    if (GoalHint::gh) GoalHint::gh->ShowGoalHint();
}

// Keeps the emitter and the power-up count running: only a level change or a debug jump restarts them.
void GameManager::PlayAgain() {
    Score = 0;
    isGameOver = false;
    if (Gyro::g) Gyro::g->NewGame();
    PlayGame();
}

void GameManager::ResumeGame() {
    if (!level || isGameOver) return;
    isPlaying = true;
}

void GameManager::RemoveBalls() {
    Scene& scene = GetScene();
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        GameObject& o = scene.Root(i);
        if (o.GetComponent<Ball>()) scene.Destroy(o);
    }
}

void GameManager::AddScore(int amount) {
    const int m = scoreMultiplier;
    Score = AddSaturated(Score, static_cast<long long>(amount) * m);
    ++scoreMultiplierProgress;
    // The rise comes before the goal test, so the ball that completes a level can still raise it.
    if (scoreMultiplierProgress == m) ScoreMultiplierUp();
    if (level && level->IsLevelCompleted()) CompleteLevel();
}

void GameManager::ScoreMultiplierUp() {
    if (AudioController::ac) AudioController::ac->PlayMultiplierUp();
    ++scoreMultiplier;
    scoreMultiplierProgress = 0;
    UpdateSpeed();
}

// Float arithmetic throughout, with the new multiplier: the first rise already adds twice the factor.
// The outer max keeps the speed from falling when hits lower the multiplier.
void GameManager::UpdateSpeed() {
    if (!level) return;
    const float target = level->minBallSpeed + level->ballSpeedMultFactor * static_cast<float>(scoreMultiplier);
    BallSpeed = std::max(BallSpeed, std::min(level->maxBallSpeed, target));
}

void GameManager::ResetSpeed() {
    if (level) BallSpeed = level->minBallSpeed;
}

void GameManager::TakeHit(ColorType ct, int amount) {
    if (Gyro::g) Gyro::g->Hit(ct, amount);
    ResetLevelAtHit();
    if (Gyro::g && !Gyro::g->IsAlive()) GameIsOver();
}

void GameManager::ResetLevelAtHit() {
    scoreMultiplier = std::max(1, scoreMultiplier - 1);
    scoreMultiplierProgress = 0;
}

void GameManager::Heal(ColorType ct, int amount) {
    if (Gyro::g) Gyro::g->Heal(ct, amount);
}

// The level index moves on only in LevelComplete, when the player leaves the result screen.
void GameManager::CompleteLevel() {
    if (BriskoAnalytics::instance) BriskoAnalytics::instance->LevelCompleted(level->levelNum);
    if (AudioController::ac) AudioController::ac->PlayLevelComplete();
    isPlaying = false;
    isGameOver = true;
    KeepResult(true);
    PlayLevelcompleteEffect();
    GoToLevelCompletedMenu();
}

void GameManager::GameIsOver() {
    if (BriskoAnalytics::instance && level) BriskoAnalytics::instance->LevelFailed(level->levelNum);
    if (AudioController::ac) AudioController::ac->PlayGameOver();
    isPlaying = false;
    isGameOver = true;
    KeepResult(false);
    PlayGameOverEffect();
    GoToGameOverMenu();
}

void GameManager::KeepResult(bool completed) {
    if (!level) return;
    GameResult r{.levelNum = level->levelNum,
                 .completed = completed,
                 .score = Score,
                 .goal = level->goal,
                 .goalScore = level->goalScore,
                 .ringHealth = Gyro::g ? Gyro::g->GetHealth() : 0};
    BestScores bests(GetScene().GetServices().prefs);
    r.previousBest = bests.Best(r.levelNum);
    r.newBest = bests.Offer(r.levelNum, Score);
    r.best = bests.Best(r.levelNum);
    lastResult = r;
}

// The sequences are bound to the controller's object, so they die with it; nothing else cancels them.
void GameManager::PlayLevelcompleteEffect() {
    GetScene().Timers().After(OwnerId(), LEVEL_COMPLETE_EFFECT_DELAY, [this] {
        Scene& scene = GetScene();
        if (!scene.HasTemplate(LEVEL_COMPLETED_EFFECT)) return;
        GameObject& copy = scene.Instantiate(LEVEL_COMPLETED_EFFECT, Vec3{}, 0);
        if (auto* effect = copy.GetComponentInChildren<LevelCompletedEffect>()) effect->RunEffect();
    });
}

void GameManager::GoToLevelCompletedMenu() {
    GetScene().Timers().After(OwnerId(), LEVEL_COMPLETE_VIEW_DELAY, [] {
        if (CameraViewMover::cvm) CameraViewMover::cvm->ShowLevelCompleteView();
    });
}

void GameManager::PlayGameOverEffect() {
    GetScene().Timers().After(OwnerId(), GAME_OVER_EFFECT_DELAY, [this] {
        Scene& scene = GetScene();
        if (!scene.HasTemplate(GAME_OVER_EFFECT)) return;
        GameObject& copy = scene.Instantiate(GAME_OVER_EFFECT, Vec3{}, 0);
        if (auto* effect = copy.GetComponentInChildren<GameOverEffect>()) {
            effect->RunAfterWave();
            effect->RunInitialBlast();
        }
    });
}

void GameManager::GoToGameOverMenu() {
    GetScene().Timers().After(OwnerId(), GAME_OVER_VIEW_DELAY, [] {
        if (CameraViewMover::cvm) CameraViewMover::cvm->ShowGameOverView();
    });
}

void GameManager::LevelComplete() {
    if (!levelManager || !level) return;
    try {
        level = levelManager->GetNextLevel();
    } catch (const std::exception& e) {
        // The file was checked at start, so this needs a file changed under the running game: keep playing
        // the level we have.
        log::Line("level " + std::to_string(levelManager->level + 1) + " cannot be read: " + e.what());
        return;
    }
    if (Gyro::g) Gyro::g->RecreateGyro();
    ResetEmitter();
}

void GameManager::LevelNext() {
    if (level) ResetToLevel(level->levelNum);
}

void GameManager::LevelPrev() {
    if (level) ResetToLevel(std::max(0, level->levelNum - 2));
}

// A debug jump: never saved, and a new game starts at once whatever view is on screen.
void GameManager::ResetToLevel(int l) {
    log::Line("RESET TO LVL: " + std::to_string(l));
    if (!levelManager) return;
    const int previous = levelManager->level;
    levelManager->SetLevel(l);
    try {
        level = levelManager->GetLevel();
    } catch (const std::exception& e) {
        levelManager->SetLevel(previous);
        log::Line("level " + std::to_string(static_cast<long long>(l) + 1) + " cannot be read: " + e.what());
        return;
    }
    if (Gyro::g) Gyro::g->RecreateGyro();
    ResetEmitter();
    PlayAgain();
}

void GameManager::ResetEmitter() {
    if (Emitter::e && level) Emitter::e->ResetEmitersToLevel();
}

}  // namespace cr
