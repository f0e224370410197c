#include "app/balance.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "balls/ball.h"
#include "balls/emitter.h"
#include "balls/emitter_strategy.h"
#include "game/game_manager.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "ring/arc.h"
#include "ring/gyro.h"

namespace cr {
namespace {

bool RingHasDeadZone() {
    return Gyro::g &&
           std::any_of(Gyro::g->arcs.begin(), Gyro::g->arcs.end(), [](const auto& a) { return a->IsDeadZone(); });
}

// Every coloured arc fell at once: a dead zone was hit. (With a single coloured arc this cannot be told
// from a wrong colour, so it counts as one.)
bool DeadZoneBlow(int arcsThatFell, int colouredArcs) {
    return RingHasDeadZone() && colouredArcs > 1 && arcsThatFell == colouredArcs;
}

}  // namespace

BalanceProbe::BalanceProbe(Scene& scene, std::optional<int> startLevel, std::optional<int> stopAfterGames)
    : scene_(scene), stopAfterGames_(stopAfterGames) {
    // Room for a busy screen up front, so the buffers do not grow in the middle of a game.
    constexpr std::size_t BALLS = 64, ARCS = 16;
    ballsBefore_.reserve(BALLS);
    ballsNow_.reserve(BALLS);
    arcsBefore_.reserve(ARCS);
    arcsNow_.reserve(ARCS);
    GameManager* gm = GameManager::gm;
    if (!startLevel || !gm || !gm->levelManager) return;
    // Before the first frame, so every first-frame step (the ring's arcs, the emitter's patterns) already
    // sees this level: the same road as a saved level, without saving anything.
    const int previous = gm->levelManager->level;
    gm->levelManager->SetLevel(*startLevel - 1);
    try {
        gm->level = gm->levelManager->GetLevel();
        gm->BallSpeed = gm->level->minBallSpeed;
    } catch (const std::exception& e) {
        gm->levelManager->SetLevel(previous);
        log::Line("level " + std::to_string(*startLevel) + " cannot be read: " + e.what());
    }
}

bool BalanceProbe::AfterFrame() {
    const GameManager* gm = GameManager::gm;
    if (!gm) return false;
    // A resumed game goes on as it was; only a start begins a new record.
    if (gm->isPlaying && !wasPlaying_ && gm->gamesStarted != recordedStart_) StartGame();
    if (gm->isPlaying) playSeconds_ += scene_.GetTime().deltaTime;

    ColouredArcHealth(arcsNow_);
    const std::vector<ArcHealth>& arcs = arcsNow_;
    const bool endsNow = gm->isGameOver && !wasOver_;
    if ((gm->isPlaying || endsNow) && arcs.size() == arcsBefore_.size()) {
        // Health only falls through hits: one ball on one arc, or a dead zone on every coloured arc at once.
        int fell = 0;
        for (std::size_t i = 0; i < arcs.size(); ++i) fell += arcs[i].health < arcsBefore_[i].health ? 1 : 0;
        if (fell > 0) ++hits_;
        if (DeadZoneBlow(fell, static_cast<int>(arcs.size()))) ++deadZoneHits_;
    }
    if (endsNow) EndGame();

    arcsBefore_.swap(arcsNow_);
    BallsInFlight(ballsNow_);
    ballsBefore_.swap(ballsNow_);
    wasPlaying_ = gm->isPlaying;
    wasOver_ = gm->isGameOver;
    return stopAfterGames_ && GamesEnded() >= *stopAfterGames_;
}

void BalanceProbe::StartGame() {
    const GameManager* gm = GameManager::gm;
    recordedStart_ = gm->gamesStarted;
    level_ = gm->level ? gm->level->levelNum : 0;
    playSeconds_ = 0;
    hits_ = 0;
    deadZoneHits_ = 0;
    patternOf_.clear();
}

void BalanceProbe::EndGame() {
    const GameManager* gm = GameManager::gm;
    // The controller keeps no outcome; a ring still alive means the goal was reached.
    const bool lost = Gyro::g && !Gyro::g->IsAlive();
    nlohmann::json g = {
        {"level", level_},
        {"result", lost ? "lost" : "completed"},
        {"seconds", playSeconds_},
        {"balls", gm->newBallsCount},
        {"score", gm->Score},
        {"hits", hits_},
        {"dead_zone_hits", deadZoneHits_},
    };
    if (lost) g["loss"] = DescribeLoss();
    games_.push_back(std::move(g));
}

// Called on the frame the ring broke: compares the arcs with the frame before, and names the ball that
// was closest to the ring then among those that could have dealt the blow.
nlohmann::json BalanceProbe::DescribeLoss() const {
    const std::vector<ArcHealth>& now = arcsNow_;  // this frame's, taken just before
    nlohmann::json loss = nlohmann::json::object();
    std::optional<ColorType> brokenArc;
    int fell = 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (now[i].health == 0 && !brokenArc) brokenArc = now[i].color;
        if (i < arcsBefore_.size() && now[i].health < arcsBefore_[i].health) ++fell;
    }
    const bool deadZone = DeadZoneBlow(fell, static_cast<int>(now.size()));
    loss["cause"] = deadZone ? "dead zone" : "wrong colour";
    if (brokenArc) loss["arc"] = std::string(EnumName(*brokenArc));

    const SeenBall* culprit = nullptr;
    float best = std::numeric_limits<float>::max();
    // Of balls equally close, the one made first.
    for (const SeenBall& ball : ballsBefore_) {
        // A ball of the broken arc's own colour would have been absorbed there, not hit it.
        if (!deadZone && brokenArc && ball.color == *brokenArc) continue;
        if (ball.gap < best) {
            best = ball.gap;
            culprit = &ball;
        }
    }
    if (culprit) {
        loss["ball"] = std::string(EnumName(culprit->color));
        if (culprit->pattern) loss["pattern"] = std::string(EnumName(*culprit->pattern));
    }
    return loss;
}

void BalanceProbe::ColouredArcHealth(std::vector<ArcHealth>& out) const {
    out.clear();
    if (!Gyro::g) return;
    for (const auto& arc : Gyro::g->arcs)
        if (!arc->IsDeadZone()) out.push_back({arc->CType, arc->hpoints});
}

void BalanceProbe::BallsInFlight(std::vector<SeenBall>& out) {
    out.clear();
    const Gyro* g = Gyro::g;
    const Emitter* e = Emitter::e;
    for (std::size_t i = 0; i < scene_.RootCount(); ++i) {
        const GameObject& o = scene_.Root(i);
        if (!o.ActiveInHierarchy() || o.IsMarkedForRemoval()) continue;
        const Ball* b = o.GetComponent<Ball>();
        if (!b || !b->isFinalDestinationNotReached) continue;
        // A ball appears on the frame its pattern releases the wave, and a pattern never ends on that
        // frame, so the active pattern now is the one that made it.
        auto [it, fresh] = patternOf_.try_emplace(o.Id());
        if (fresh && e && e->strategy) it->second = e->strategy->Type();
        out.push_back({o.Id(), b->CType, it->second, o.Position().Length() - b->radius - (g ? g->radius : 0.0f)});
    }
}

void BalanceProbe::FillSummary(nlohmann::json& summary) const {
    summary["games_played"] = nlohmann::json(games_);
}

}  // namespace cr
