#include "ui/first_level_demo.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "fx/audio_controller.h"
#include "fx/color_symbol_mark.h"
#include "game/game_data.h"
#include "game/game_manager.h"
#include "platform/ease.h"
#include "platform/game_object.h"
#include "platform/renderers.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "ring/gyro.h"

namespace cr {
namespace {

constexpr float DEG = 3.14159265f / 180.0f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

void SetAlpha(Text* t, float a) {
    if (t) t->color.a = a;
}

// The ring as seen from outside, every 5° from the top: the colour under the middle of the band.
constexpr int SAMPLES = 72;
using RingSamples = std::array<ColorType, SAMPLES>;

RingSamples SampleRing(const Gyro& ring) {
    const float r = (ring.radius > 0 ? ring.radius : 1.5f) * (1.25f / 1.5f);
    RingSamples around{};
    for (int k = 0; k < SAMPLES; ++k) {
        const float a = static_cast<float>(k) * (360.0f / SAMPLES) * DEG;
        around[k] = ring.GetColorTypeAtPosition({-r * std::sin(a), r * std::cos(a), 0});
    }
    // A sample that fell into the gap between two segments belongs to the arc before it.
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < SAMPLES; ++k)
            if (around[k] == ColorType::UNKNOWN) around[k] = around[(k + SAMPLES - 1) % SAMPLES];
    return around;
}

// The angle (degrees from the top, counter-clockwise) of the middle of the longest stretch of `c`.
float MiddleOfLongest(const RingSamples& around, ColorType c) {
    int bestStart = 0, bestLength = 0;
    for (int k = 0; k < SAMPLES; ++k) {
        if (around[k] != c || around[(k + SAMPLES - 1) % SAMPLES] == c) continue;
        int length = 0;
        while (length < SAMPLES && around[(k + length) % SAMPLES] == c) ++length;
        if (length > bestLength) {
            bestStart = k;
            bestLength = length;
        }
    }
    if (bestLength == 0) return 0;  // all one colour: any place is the middle
    return (static_cast<float>(bestStart) + static_cast<float>(bestLength - 1) * 0.5f) * (360.0f / SAMPLES);
}

}  // namespace

void FirstLevelDemo::Awake() {
    demo = this;
    if (hand) {
        handX_ = hand->LocalPosition().x;
        handScale_ = hand->LocalScale().x;
    }
    if (visuals) visuals->SetActive(false);
}

void FirstLevelDemo::OnDestroy() {
    if (demo == this) demo = nullptr;
}

bool FirstLevelDemo::ShouldShow() const {
    const GameManager* gm = GameManager::gm;
    if (!gm || !gm->level || !gm->levelManager || !Gyro::g || !Gyro::g->rotator || !visuals) return false;
    if (forced) return true;
    return allowed && GameData::gd && !GameData::gd->isDemoSeen && gm->levelManager->level == 0;
}

void FirstLevelDemo::Run() {
    if (running_) return;
    if (!ShouldShow()) {
        StartGame();
        return;
    }
    remember_ = !forced;
    forced = false;
    const Gyro& ring = *Gyro::g;
    const Level& level = *GameManager::gm->level;
    auto playable = [&](ColorType c) {
        return c != ColorType::DEAD_ZONE && c != ColorType::UNKNOWN && static_cast<int>(c) < level.NumOfColors();
    };
    // The ball arrives from the top. It takes a colour the top does not show, the one nearest the
    // bottom, so the ring has to turn for it; on a ring of one colour it simply arrives on it.
    const RingSamples around = SampleRing(ring);
    ballColor_ = playable(around[0]) ? around[0] : ColorType::TYPE_1;
    for (int step = 0; step <= SAMPLES / 2; ++step) {
        const ColorType below = around[(SAMPLES / 2 + step) % SAMPLES];
        const ColorType other = around[(SAMPLES / 2 - step + SAMPLES) % SAMPLES];
        if (playable(below) && below != around[0]) { ballColor_ = below; break; }
        if (playable(other) && other != around[0]) { ballColor_ = other; break; }
    }
    ringFrom_ = ring.rotator->LocalRotation();
    // The shorter way round that brings the middle of the ball's colour to the top.
    float turn = std::remainder(-MiddleOfLongest(around, ballColor_), 360.0f);
    if (around[0] == ballColor_ && std::fabs(turn) < 1.0f) turn = 0;
    ringTurn_ = turn;

    const Color tint = level.GetColorForType(ballColor_);
    if (ballBody) ballBody->color = tint;
    if (ballTrail) ballTrail->color = {tint.r, tint.g, tint.b, 0.2f};
    if (symbol) symbol->Show(ballColor_, tint);
    // The flare is the ball's colour lightened, so it shows over an arc of that same colour.
    if (glow) glow->color = {0.5f + 0.5f * tint.r, 0.5f + 0.5f * tint.g, 0.5f + 0.5f * tint.b, 0};

    t_ = 0;
    absorbSounded_ = false;
    startPending_ = false;
    startFrame_ = GetScene().GetTime().frameCount;
    running_ = true;
    visuals->SetActive(true);
    Pose(0);
}

void FirstLevelDemo::Update() {
    if (startPending_) {
        // The skipping press is the demonstration's to its end: the game starts once the finger is off
        // the screen, so the ring sees neither its drag nor its release.
        const Input& input = GetScene().GetInput();
        if (input.PointerHeld() || input.PointerDown() || input.PointerUp()) return;
        startPending_ = false;
        StartGame();
        return;
    }
    if (!running_) return;
    const GameManager* gm = GameManager::gm;
    // A game started under it (a debug jump): it has nothing left to show.
    if (!gm || gm->isPlaying || gm->isGameOver) {
        running_ = false;
        visuals->SetActive(false);
        return;
    }
    // The press in the frame it came up in is the one that started the game.
    if (GetScene().GetInput().PointerDown() && GetScene().GetTime().frameCount != startFrame_) {
        End(false);
        return;
    }
    t_ += GetScene().GetTime().deltaTime;
    Pose(std::min(t_, DURATION));
    if (t_ >= DURATION) End(true);
}

void FirstLevelDemo::Pose(float t) {
    const float shown = std::min(Clamp01(t / FADE), Clamp01((DURATION - t) / FADE));
    SetAlpha(line, shown);
    SetAlpha(skipNote, shown);

    // The ball flies straight down onto the top of the ring, then sinks into it.
    const float ringRadius = Gyro::g && Gyro::g->radius > 0 ? Gyro::g->radius : 1.5f;
    const float contact = ringRadius + 0.8f * ballRadius;
    const float sink = Evaluate(Ease::OutQuad, Clamp01((t - FLIGHT_END) / ABSORB));
    if (ball) {
        const float d = START_DISTANCE + (contact - START_DISTANCE) * Clamp01(t / FLIGHT_END);
        ball->SetLocalPosition({0, d - (0.2f + ballRadius) * sink, 0});
    }
    if (ballBody) {
        const float s = 1 - sink;
        ballBody->Object().SetLocalScale({s, s, 1});
    }
    if (ballTrail) ballTrail->color.a = 0.2f * (1 - Clamp01((t - FLIGHT_END) / 0.6f)) * shown;
    if (glow) {
        const float g = Clamp01((t - FLIGHT_END) / GLOW);
        const float s = 0.4f + 1.0f * Evaluate(Ease::OutQuad, g);
        glow->Object().SetLocalPosition({0, ringRadius - 0.1f, 0});
        glow->Object().SetLocalScale({s, s, 1});
        // Reduce motion keeps the absorption calm, without the flare.
        glow->color.a = t >= FLIGHT_END && !GameData::ReduceMotion() ? 0.85f * (1 - g) : 0.0f;
    }
    if (t >= FLIGHT_END && !absorbSounded_) {
        absorbSounded_ = true;
        if (AudioController::ac) AudioController::ac->PlayAbsorbBall();
    }

    // The ring turns, and the hand drags it: in the lower half, a drag to the right turns it
    // counter-clockwise.
    const float turned = Evaluate(Ease::InOutSine, Clamp01((t - TURN_START) / (TURN_END - TURN_START)));
    if (ringTurn_ != 0 && Gyro::g && Gyro::g->rotator) Gyro::g->rotator->SetLocalRotation(ringFrom_ + ringTurn_ * turned);
    if (hand) {
        const float dir = ringTurn_ > 0 ? 1.0f : -1.0f;
        const Vec3 at = hand->LocalPosition();
        hand->SetLocalPosition({handX_ + dir * HAND_TRAVEL * (turned - 0.5f), at.y, at.z});
        // Comes in, presses (a little smaller while it touches the screen), drags, lifts and goes.
        const float in = Clamp01((t - (TURN_START - 0.45f)) / 0.25f);
        const float out = 1 - Clamp01((t - (TURN_END + 0.15f)) / 0.25f);
        const bool touching = t > TURN_START - 0.12f && t < TURN_END + 0.05f;
        const float s = handScale_ * (touching ? 0.9f : 1.0f);
        hand->SetLocalScale({s, s, 1});
        if (handImage) handImage->color.a = ringTurn_ != 0 ? std::min(in, out) : 0.0f;
    }
}

void FirstLevelDemo::End(bool startNow) {
    running_ = false;
    if (visuals) visuals->SetActive(false);
    if (remember_ && GameData::gd) GameData::gd->SetDemoSeen();
    if (startNow) StartGame();
    else startPending_ = true;
}

void FirstLevelDemo::StartGame() {
    GameManager* gm = GameManager::gm;
    if (gm && !gm->isPlaying && !gm->isGameOver) gm->PlayGame();
}

}  // namespace cr
