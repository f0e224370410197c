#include "fx/game_over_effect.h"

#include <algorithm>
#include <cmath>

#include "game/game_data.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/renderers.h"
#include "platform/scene.h"

namespace cr {

namespace {
// The wave counts as arrived this close to its limit, relative to the limit.
constexpr float WAVE_ARRIVAL_TOLERANCE = 1e-6f;
}  // namespace

void GameOverEffect::Update() {
    if (debugKeys && GetScene().GetInput().KeyDown(Key::B)) {
        RunAfterWave();
        RunInitialBlast();
    }
    if (isWaveRunning) StepWave(GetScene().GetTime().deltaTime);
}

void GameOverEffect::RunEffect() {
    RunAfterWave();
    RunInitialBlast();
}

void GameOverEffect::RunAfterWave() {
    if (GameData::ReduceMotion()) {
        if (afterWave) afterWave->SetActive(false);
        isWaveRunning = false;
        return;
    }
    if (Material* m = WaveMaterial()) {
        // An outer radius far past the quad's edge: the wave covers everything outside its hole.
        m->SetFloat("_OuterRadius", 2);
        m->SetFloat("_InnerRadius", 0);
    }
    waveWaitTime = START_WAVE_AFTER;
    waveInnerRadius = 0;
    isWaveRunning = true;
}

void GameOverEffect::RunInitialBlast() {
    Scene& scene = GetScene();
    SequenceHandle seq = scene.Tweens().NewSequence(OwnerId());
    auto* sr = initialBlast ? initialBlast->GetComponent<SpriteRenderer>() : nullptr;
    if (sr) {
        auto get = [sr] { return sr->color.a; };
        auto set = [sr](float a) { sr->color.a = a; };
        if (GameData::ReduceMotion())
            seq.Append(TweenFloat(get, set, GENTLE_PEAK_ALPHA, GENTLE_IN_TIME))
                .Append(TweenFloat(get, set, 0, BLAST_IN_TIME + BLAST_OUT_TIME - GENTLE_IN_TIME));
        else
            seq.Append(TweenFloat(get, set, 1, BLAST_IN_TIME)).Append(TweenFloat(get, set, 0, BLAST_OUT_TIME));
    } else {
        // Nothing to show, but the copy still lives exactly as long as a flash would.
        log::Line("GameOverEffect: the flash has no sprite");
        seq.AppendInterval(BLAST_IN_TIME + BLAST_OUT_TIME);
    }
    seq.OnComplete([this] { GetScene().Destroy(Object()); });
}

void GameOverEffect::StepWave(float dt) {
    if (waveWaitTime > 0) {
        waveWaitTime -= dt;
        return;
    }
    const float t = std::clamp(dt / WAVE_SPEED, 0.0f, 1.0f);
    const float before = waveInnerRadius;
    waveInnerRadius = waveInnerRadius + (WAVE_MAX_BLAST_RADIUS - waveInnerRadius) * t;
    if (Material* m = WaveMaterial()) m->SetFloat("_InnerRadius", waveInnerRadius);
    // At short frames the step shrinks below what a float can add near 0.5 before the radius is within
    // the tolerance; a step that no longer moves it has arrived as well. (A zero frame time moves
    // nothing either, but is no arrival.)
    const bool arrived =
        std::abs(waveInnerRadius - WAVE_MAX_BLAST_RADIUS) <= WAVE_ARRIVAL_TOLERANCE * WAVE_MAX_BLAST_RADIUS;
    const bool stalled = t > 0 && waveInnerRadius == before;
    if (arrived || stalled) isWaveRunning = false;
}

Material* GameOverEffect::WaveMaterial() const {
    auto* r = afterWave ? afterWave->GetComponent<Renderer>() : nullptr;
    return r ? &r->GetMaterial() : nullptr;
}

}  // namespace cr
