#include "app/autoplay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>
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

AutoPlayer::AutoPlayer(Scene& scene, AutoPlaySettings settings) : scene_(scene), settings_(settings) {}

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
    float turn = 0;
    if (const Ball* b = MostUrgentBall()) {
        float offset = 0;
        if (ArcOffset(static_cast<int>(b->CType), AngleOf(b->Object().Position()), offset))
            turn = std::clamp(offset, -settings_.maxTurnPerFrame, settings_.maxTurnPerFrame);
    }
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

void AutoPlayer::ReleaseDrag(InputState& in) {
    in.pointer = dragPos_;
    in.pointerHeld = false;
    in.pointerUp = true;
    dragging_ = false;
    releasing_ = false;
}

}  // namespace cr
