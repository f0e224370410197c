#pragma once
// A scene with the real generated ring and a game controller holding a level built from JSON text.
// The controller is not part of the scene: the ring only reads its level and playing flag, so the test
// sets those by hand instead of running the controller's own start-up.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/game_manager.h"
#include "game/level.h"
#include "game/running_game.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "ring/gyro.h"
#include "ring/life.h"
#include "ring/sub_arc.h"
#include "scene/ring_art.h"

namespace cr::testing_ring {

// The world point at angle (degrees, 0 = up, counter-clockwise) and distance from the ring centre.
inline Vec3 AtAngle(float degrees, float distance) {
    const float r = degrees * DEG_TO_RAD;
    return {-distance * std::sin(r), distance * std::cos(r), 0};
}

class RingFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    Scene scene{SceneSettings{.screenWidth = 1000, .screenHeight = 1000}};
    GameManager manager;
    GameObject* ringObject = nullptr;
    Gyro* gyro = nullptr;

    void SetUp() override {
        GameManager::gm = &manager;
        ringObject = &scene::BuildRing(scene);
    }
    void TearDown() override {
        if (GameManager::gm == &manager) GameManager::gm = nullptr;
    }

    // Creates the ring's components (before this, the test may change scene settings of the ring).
    void Create() {
        scene.AwakePending();
        gyro = Gyro::g;
        ASSERT_NE(gyro, nullptr);
    }
    void UseLevel(std::string_view levelJson) {
        manager.level = std::make_unique<Level>(1, nlohmann::json::parse(levelJson), RunningGameEnvironment());
    }
    // Creation, the level, then the first frame: the ring measures itself, builds the arcs and resets health.
    void StartWith(std::string_view levelJson) {
        Create();
        UseLevel(levelJson);
        Frame();
    }
    void Frame() { scene.Frame(FRAME, InputState{}); }

    SubArc& Segment(int k) const { return *gyro->subArcs.at(static_cast<std::size_t>(k)); }
    float InnerRadius(int k) const { return Segment(k).life->rend->GetMaterial().GetFloat("_InnerRadius", -1); }
    float OuterRadius(int k) const { return Segment(k).life->rend->GetMaterial().GetFloat("_OuterRadius", -1); }
    Color Tint(int k) const { return Segment(k).Object().GetComponent<SpriteRenderer>()->color; }
    std::vector<int> Health() const {
        std::vector<int> out;
        for (const auto& arc : gyro->arcs) out.push_back(arc->hpoints);
        return out;
    }
};

}  // namespace cr::testing_ring
