#pragma once
// The "Ball" and "BallScore" templates with their generated pictures: a white disc with a soft edge
// (tinted by the ball's colour), the health ball (the disc with a white cross), the faint trail, the
// colour-blind aid's shape on the body (shown only while the aid is on), and the bold score label.

namespace cr {
class Scene;
}

namespace cr::scene {

// Uniform scale of a size-10 ball: its diameter is about a tenth of the ring's (ring radius about 1.5).
inline constexpr float BALL_SCALE_OF_TEN = 0.3f;

void RegisterBallTemplates(Scene& scene);

}  // namespace cr::scene
