#include "app/autoplay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "balls/ball.h"
#include "game/game_manager.h"
#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "ring/arc.h"
#include "ring/gyro.h"
#include "ring/sub_arc.h"
#include "ring/touch_control.h"
#include "services/ad_views.h"

namespace cr {
namespace {

float WrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}

// Angle of a world point seen from the ring centre: 0 up, counter-clockwise.
float AngleOf(Vec3 p) { return std::atan2(-p.x, p.y) * RAD_TO_DEG; }

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// How much a person wants to press a button with this name: the way forward first.
int Priority(const std::string& objectName) {
    const std::string n = Lower(objectName);
    if (n.find("settings") != std::string::npos || n.find("info") != std::string::npos ||
        n.find("menu") != std::string::npos || n.find("back") != std::string::npos ||
        n.find("privacy") != std::string::npos || n.find("debug") != std::string::npos ||
        n.find("sound") != std::string::npos)
        return 0;
    if (n.find("resume") != std::string::npos) return 3;  // a game paused while away (a window that lost focus)
    if (n.find("next") != std::string::npos) return 3;
    if (n.find("again") != std::string::npos) return 3;
    if (n.find("play") != std::string::npos) return 2;
    return 0;
}

void CollectBalls(const GameObject& o, std::vector<const Ball*>& out) {
    if (!o.ActiveInHierarchy()) return;
    if (const Ball* b = o.GetComponent<Ball>()) out.push_back(b);
}

}  // namespace

AutoPlayer::AutoPlayer(Scene& scene, AutoPlaySettings settings) : scene_(scene), settings_(std::move(settings)) {
    if (settings_.profile) model_ = std::make_unique<PlayerModel>(*settings_.profile, settings_.modelSeed);
}

bool AutoPlaySettings::ForProfile(std::string_view name, const std::string& playersText, std::uint64_t seed,
                                  AutoPlaySettings& out, std::string& error) {
    std::vector<PlayerProfile> profiles;
    if (!ReadPlayerProfiles(playersText, profiles, error)) return false;
    for (PlayerProfile& p : profiles) {
        if (p.name != name) continue;
        // The hand's speed is the model's; the ring's own cap of 30 degrees a frame still holds.
        out = {.reactionFrames = 0, .maxTurnPerFrame = 30, .buttonDelayFrames = 45, .profile = std::move(p),
               .modelSeed = seed};
        return true;
    }
    error = "no player profile \"" + std::string(name) + "\" in the players file";
    return false;
}

void AutoPlayer::BeforeFrame(InputState& in) {
    ++frame_;
    in.pointerDown = in.pointerUp = false;
    const Camera* cam = scene_.MainCamera();
    const AdOverlay* ad = cam ? VisibleAd(*cam) : nullptr;
    const GameManager* gm = GameManager::gm;

    // A finger that is down comes up first, whatever happens next.
    if (dragging_ && (ad || !gm || !gm->isPlaying)) return ReleaseDrag(in);
    if (pressing_) return ReleasePress(in);

    if (ad) {
        // An ad covers everything: close it once it can be read.
        if (++stillFrames_ < settings_.buttonDelayFrames) return;
        Press(in, cam->WorldToScreen(ad->CloseButton().Object().Position()));
        return;
    }
    if (gm && gm->isPlaying) {
        stillFrames_ = 0;
        Steer(in);
        return;
    }
    PressVisibleButton(in);
}

const AdOverlay* AutoPlayer::VisibleAd(const Camera& cam) const {
    const GameObject& camObj = cam.Object();
    for (std::size_t i = 0; i < camObj.ChildCount(); ++i) {
        const AdOverlay* ad = camObj.Child(i).GetComponent<AdOverlay>();
        if (ad && ad->Object().ActiveInHierarchy() && !ad->Object().IsMarkedForRemoval()) return ad;
    }
    return nullptr;
}

void AutoPlayer::Press(InputState& in, Vec2 at) {
    pressPos_ = at;
    in.pointer = at;
    in.pointerDown = in.pointerHeld = true;
    pressing_ = true;
    stillFrames_ = 0;
}

void AutoPlayer::ReleasePress(InputState& in) {
    in.pointer = pressPos_;
    in.pointerHeld = false;
    in.pointerUp = true;
    pressing_ = false;
    ++buttonsPressed_;
    stillFrames_ = 0;
}

bool AutoPlayer::PressVisibleButton(InputState& in) {
    const Camera* cam = scene_.MainCamera();
    if (!cam) return false;
    // Wait for the camera to come to rest: a person presses what they can read.
    const Vec3 c = cam->Object().Position();
    if ((c - lastCamera_).Length() > 1e-4f) {
        lastCamera_ = c;
        stillFrames_ = 0;
        return false;
    }
    if (++stillFrames_ < settings_.buttonDelayFrames) return false;

    const float halfH = cam->orthographicSize, halfW = halfH * cam->Aspect();
    Button* best = nullptr;
    int bestPriority = 0;
    scene_.ForEachButton([&](Button& b) {
        if (!b.IsActiveAndEnabled() || !b.interactable || !b.onClick) return;
        const Vec3 p = b.Object().Position();
        if (std::fabs(p.x - c.x) > halfW || std::fabs(p.y - c.y) > halfH) return;
        const int pr = Priority(b.Object().Name());
        if (pr > bestPriority) {
            best = &b;
            bestPriority = pr;
        }
    });
    if (!best) return false;
    Press(in, cam->WorldToScreen(best->Object().Position()));
    return true;
}

const Ball* AutoPlayer::MostUrgentBall() {
    std::vector<const Ball*>& balls = balls_;
    balls.clear();
    for (std::size_t i = 0; i < scene_.RootCount(); ++i) CollectBalls(scene_.Root(i), balls);
    const Gyro* g = Gyro::g;
    const GameManager* gm = GameManager::gm;
    if (!g || !gm) return nullptr;
    const Ball* best = nullptr;
    float bestTime = std::numeric_limits<float>::max();
    for (const Ball* b : balls) {
        if (!b->isFinalDestinationNotReached) continue;
        Seen& seen = firstSeen_[b->Object().Id()];
        if (seen.round != round_) {
            seen = {frame_, round_};
            ++seenThisRound_;
        }
        if (frame_ - seen.frame < static_cast<std::uint64_t>(settings_.reactionFrames)) continue;
        const float gap = b->Object().Position().Length() - (g->radius + 0.8f * b->radius);
        const float t = gap / std::max(gm->BallSpeed, 0.01f);
        if (t < bestTime) {
            bestTime = t;
            best = b;
        }
    }
    if (seenThisRound_ > 512) {
        // Forget every ball seen (most are long gone). The entries of balls still about stay, to be seen
        // afresh without making new ones: a frame of play allocates nothing.
        ++round_;
        seenThisRound_ = 0;
        std::erase_if(firstSeen_, [&balls](const auto& entry) {
            return std::none_of(balls.begin(), balls.end(),
                                [&entry](const Ball* b) { return b->Object().Id() == entry.first; });
        });
    }
    return best;
}

bool AutoPlayer::ArcOffset(int colorType, float ballAngle, float& offset) const {
    const Gyro* g = Gyro::g;
    if (!g) return false;
    // Aim at the middle of the nearest segment of that colour: an arc's middle may be the gap between
    // two of its segments, where the ring has no colour at all.
    bool found = false;
    for (const auto& arc : g->arcs) {
        if (static_cast<int>(arc->CType) != colorType) continue;
        for (const SubArc* s : arc->arcs) {
            const float d = WrapDegrees(ballAngle - s->Object().Rotation());
            if (!found || std::fabs(d) < std::fabs(offset)) offset = d;
            found = true;
        }
    }
    return found;
}

void AutoPlayer::Steer(InputState& in) {
    const int w = scene_.ScreenWidth(), h = scene_.ScreenHeight();
    if (releasing_) {
        // The frame after a still drag frame: lift the finger so the ring does not keep spinning.
        in.pointerHeld = false;
        in.pointerUp = true;
        releasing_ = false;
        dragging_ = false;
        return;
    }
    if (!dragging_) {
        dragPos_ = {w * 0.5f, h * 0.25f};  // the lower half: dragging right turns the ring counter-clockwise
        in.pointer = dragPos_;
        in.pointerDown = in.pointerHeld = true;
        dragging_ = true;
        return;
    }
    if (model_) return Drag(in, ModelTurn());
    float turn = 0;
    if (const Ball* b = MostUrgentBall()) {
        float offset = 0;
        if (ArcOffset(static_cast<int>(b->CType), AngleOf(b->Object().Position()), offset))
            turn = std::clamp(offset, -settings_.maxTurnPerFrame, settings_.maxTurnPerFrame);
    }
    Drag(in, turn);
}

void AutoPlayer::Drag(InputState& in, float turn) {
    const int w = scene_.ScreenWidth();
    const float factor = 500.0f / static_cast<float>(w);
    float dx = turn / factor;
    if (dragPos_.x + dx < w * 0.08f || dragPos_.x + dx > w * 0.92f) {
        // Out of room: hold still one frame, lift, and put the finger down again in the middle.
        in.pointer = dragPos_;
        in.pointerHeld = true;
        releasing_ = true;
        return;
    }
    dragPos_.x += dx;
    in.pointer = dragPos_;
    in.pointerHeld = true;
}

float AutoPlayer::ArcWidth(int colorType, float ballAngle) const {
    const Gyro* g = Gyro::g;
    if (!g || g->subArcs.empty()) return 360;
    const float segment = 360.0f / static_cast<float>(g->subArcs.size());
    // The arc holding the nearest segment of that colour is the target a person aims for.
    float best = std::numeric_limits<float>::max(), width = segment;
    for (const auto& arc : g->arcs) {
        if (static_cast<int>(arc->CType) != colorType) continue;
        for (const SubArc* s : arc->arcs) {
            const float d = std::fabs(WrapDegrees(ballAngle - s->Object().Rotation()));
            if (d < best) {
                best = d;
                width = segment * static_cast<float>(arc->arcs.size());
            }
        }
    }
    return width;
}

float AutoPlayer::ModelTurn() {
    const Gyro* g = Gyro::g;
    const GameManager* gm = GameManager::gm;
    if (!g || !gm) return 0;
    const double now = scene_.GetTime().time;
    const PlayerProfile& p = model_->Profile();

    // The balls in flight, most urgent first; only the first `lookAhead` are watched.
    std::vector<const Ball*> balls;
    for (std::size_t i = 0; i < scene_.RootCount(); ++i) CollectBalls(scene_.Root(i), balls);
    std::erase_if(balls, [](const Ball* b) { return !b->isFinalDestinationNotReached; });
    auto gap = [&](const Ball* b) { return b->Object().Position().Length() - (g->radius + 0.8f * b->radius); };
    std::stable_sort(balls.begin(), balls.end(), [&](const Ball* a, const Ball* b) { return gap(a) < gap(b); });
    if (balls.size() > static_cast<std::size_t>(p.lookAhead)) balls.resize(static_cast<std::size_t>(p.lookAhead));

    int colours = 0;
    for (const auto& arc : g->arcs) colours += arc->IsDeadZone() ? 0 : 1;
    const Ball* target = nullptr;
    for (const Ball* b : balls) {
        auto [it, fresh] = readyAt_.try_emplace(b->Object().Id(), 0.0);
        if (fresh) it->second = now + model_->DrawReaction(colours).seconds;
        if (!target && now >= it->second) target = b;
    }
    if (readyAt_.size() > 512) readyAt_.clear();  // ids of long-gone balls
    if (!target) {
        targetId_ = 0;
        turnFrames_ = 0;
        return 0;
    }

    const float angle = AngleOf(target->Object().Position());
    float offset = 0;
    if (!ArcOffset(static_cast<int>(target->CType), angle, offset)) return 0;
    const float segmentHalf = 180.0f / static_cast<float>(std::max<std::size_t>(g->subArcs.size(), 1));
    const bool fresh = target->Object().Id() != targetId_;
    const bool settled = turnFrames_ == 0 && now >= correctAt_;
    if (fresh || (settled && std::fabs(offset) > p.tolerance * segmentHalf)) {
        // A new aimed turn: to a new ball, or the eye's correction of the last one.
        targetId_ = target->Object().Id();
        const TurnPlan plan = model_->DrawTurn(offset, ArcWidth(static_cast<int>(target->CType), angle));
        const double dt = std::max(static_cast<double>(scene_.GetTime().deltaTime), 1.0 / 240);
        turnLeft_ = plan.degrees;
        turnFrames_ = std::max(1, static_cast<int>(std::lround(plan.seconds / dt)));
    }
    if (turnFrames_ == 0) return 0;
    const double step = turnLeft_ / turnFrames_;
    turnLeft_ -= step;
    if (--turnFrames_ == 0) correctAt_ = now + p.correctionDelay;
    return static_cast<float>(step);
}

void AutoPlayer::ReleaseDrag(InputState& in) {
    in.pointer = dragPos_;
    in.pointerHeld = false;
    in.pointerUp = true;
    dragging_ = false;
    releasing_ = false;
}

}  // namespace cr
