#pragma once
// One coloured ball: it flies in a straight line towards the ring at the centre, asks the ring which
// colour lies just ahead of it when it arrives, and is then absorbed (own colour: score, maybe heal,
// score label) or dissolves (any other colour: a hit). Balls are made only by the emission patterns,
// which place, colour and size them; from then on each ball runs by itself until it removes itself.

#include <array>
#include <cstdint>
#include <memory>

#include "game/types.h"
#include "platform/component.h"
#include "platform/image.h"
#include "platform/math.h"

namespace cr {

class BallFlight;
class ColorSymbolMark;
class SpriteRenderer;
struct PowerUp;

class Ball : public Component {
public:
    static constexpr int BALL_SIZE_SMALL = 10;
    static constexpr int BALL_SIZE_MEDIUM = 20;
    static constexpr int BALL_SIZE_LARGE = 30;
    // Waves start at this distance from the centre, or further out.
    static constexpr float DEFAULT_START_DISTANCE = 6.0f;
    static constexpr float TRAIL_COLOR_TRANSPARENCY = 0.2f;

    // ---- the ball's state; readable from outside, written only by the ball. The frame's flight reads
    // the copies of direction, radius and flight flag the ball keeps in its scene's BallFlight, which
    // flies every ball in one loop and keeps the object's position; the ball writes both.
    float radius = 1.0f;  // collision radius, world units; recomputed whenever the size is set
    Vec3 dir;             // unit flight direction; zero until placed
    // Cleared on contact with the ring: from then on the ball neither moves nor tests again.
    bool isFinalDestinationNotReached = true;
    ColorType CType = ColorType::TYPE_1;
    int Size = 0;
    // Held, not owned: the power-ups manager owns what it hands out. &PowerUp::none until one is attached.
    const PowerUp* powerUp = nullptr;
    Vec3 zAxis{0, 0, 1};  // the start angle turns the ball about this axis

    // ---- set by the "Ball" template
    std::shared_ptr<const Sprite> normalBall;
    std::shared_ptr<const Sprite> healthBall;
    // Uniform scale of a size-10 ball; larger sizes grow with the square root, so area follows size.
    float scaleOfTen = 1.0f;
    SpriteRenderer* trailRenderer = nullptr;  // child object; drawn for a ball coming from straight above
    SpriteRenderer* spr = nullptr;            // the body, a child object; stays upright
    ColorSymbolMark* symbol = nullptr;        // the colour-blind aid's shape, on the body; may be absent

    // Every colour type in ascending order; colour type k takes entry k of a level's colour set.
    static const std::array<ColorType, 6>& GetAllColorTpes();
    // One of the current level's colours, each equally likely (one integer draw).
    static ColorType GetRandomColor();

    // Places the ball `distance` units from the centre at `angle` degrees (0 = up, counter-clockwise).
    void SetAtAngle(float angle, float distance);
    void SetColorType(ColorType type);
    void SetSize(int size);
    // Draws the size; call after any power-up is attached, since a power-up ball is never small
    // (outside levels whose goal is to fill the ring's health, where every ball is small).
    void SetRandomSize();
    // nullptr counts as no power-up.
    void SetPowerUp(const PowerUp* p);

    // No Update of its own: its scene's BallFlight flies it, in creation order among the Updates.
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class BallFlight;
    void SetStartAngle(float angle, float distance);
    void SetColor(Color c);
    void InitRadius();
    // The flight met the ring: asks it for the colour ahead and is absorbed or dissolves.
    void Land();
    void ActivateSuperpower();
    void ShowScoreFadeOut();
    void AbsorbBall();
    void DissolveBall();
    void DestroyBall();

    BallFlight* flight_ = nullptr;  // from Awake to OnDestroy
    std::uint32_t slot_ = 0;        // in flight_; renumbered by it
};

}  // namespace cr
