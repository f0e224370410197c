#pragma once
// The burst played at the ring when it dies; carried by copies of the template "GameOverEffect".
// A copy plays once: a flash of light fades in and out while a wave opens from the ring centre, and
// the end of the flash removes the whole copy (flash, wave and this component).

#include "platform/component.h"

namespace cr {

class GameObject;
class Material;

class GameOverEffect : public Component {
public:
    static constexpr float WAVE_MAX_BLAST_RADIUS = 0.5f;  // the inner radius the wave closes in on
    static constexpr float WAVE_SPEED = 0.4f;             // time scale of the wave's approach, seconds
    static constexpr float START_WAVE_AFTER = 0.0f;       // delay before the wave moves, seconds
    // The flash: in, then out; the copy goes when it is out.
    static constexpr float BLAST_IN_TIME = 0.1f;
    static constexpr float BLAST_OUT_TIME = 0.6f;
    // With reduce motion on: no wave, and the flash becomes a faint glow that fades in and out, the
    // copy living exactly as long.
    static constexpr float GENTLE_PEAK_ALPHA = 0.3f;
    static constexpr float GENTLE_IN_TIME = 0.35f;

    // ---- template configuration
    GameObject* initialBlast = nullptr;  // the flash: an object with a SpriteRenderer, faded by its alpha
    // The wave: an object with a renderer whose own material takes "_InnerRadius" and "_OuterRadius".
    GameObject* afterWave = nullptr;
    // B replays the effect on every copy that exists. The scene turns this off outside debug runs.
    bool debugKeys = true;

    // ---- wave state, reset by every RunAfterWave
    float waveWaitTime = 0;     // seconds left before the wave moves
    float waveInnerRadius = 0;  // the wave's current inner radius, as a fraction of its shape's size
    bool isWaveRunning = false;

    void Update() override;

    // RunAfterWave, then RunInitialBlast.
    void RunEffect();
    // (Re)starts the wave from a closed hole. Virtual so a test of the game flow can watch the calls.
    virtual void RunAfterWave();
    // Plays the flash and, when it is out, destroys the effect object. Calling it again while a flash
    // plays starts a second one; whichever finishes first removes the copy and drops the other.
    virtual void RunInitialBlast();

private:
    void StepWave(float dt);
    Material* WaveMaterial() const;
};

}  // namespace cr
