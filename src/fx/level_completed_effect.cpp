/*
 * RunEffect builds one tween sequence that fades and scales the glare, and the sequence's
 * completion destroys the object carrying this component. Update only listens for the debug key;
 * the tweens do the rest.
 */
#include "fx/level_completed_effect.h"

#include <array>

#include "game/game_data.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/renderers.h"
#include "platform/scene.h"

namespace cr {

void LevelCompletedEffect::Update() {
    if (debugKeys && GetScene().GetInput().KeyDown(Key::G)) RunEffect();
}

void LevelCompletedEffect::RunEffect() {
    constexpr float TOTAL = GLARE_IN_TIME + GLARE_GROW_TIME + GLARE_OUT_TIME;
    Scene& scene = GetScene();
    SequenceHandle seq = scene.Tweens().NewSequence(OwnerId());
    auto* sr = glare ? glare->GetComponent<SpriteRenderer>() : nullptr;
    if (sr) {
        GameObject* g = glare;
        auto getAlpha = [sr] { return sr->color.a; };
        auto setAlpha = [sr](float a) { sr->color.a = a; };
        auto getScale = [g] { const Vec3 s = g->LocalScale(); return std::array<float, 3>{s.x, s.y, s.z}; };
        auto setScale = [g](const std::array<float, 3>& s) { g->SetLocalScale({s[0], s[1], s[2]}); };
        constexpr float S = GLARE_END_SCALE;
        // The setting is read once, when the glare starts, so changing it midway does not alter a
        // running one. Both branches last TOTAL: 0.5 + 0.5 s here, 0.1 + 0.4 + 0.5 s below.
        if (GameData::ReduceMotion())
            seq.Append(TweenFloat(getAlpha, setAlpha, GENTLE_PEAK_ALPHA, TOTAL * 0.5f))
                .Append(TweenFloat(getAlpha, setAlpha, 0, TOTAL * 0.5f));
        else
            seq.Append(TweenFloat(getAlpha, setAlpha, 1, GLARE_IN_TIME))
                .Append(TweenFloat3(getScale, setScale, {S, S, S}, GLARE_GROW_TIME))
                .Append(TweenFloat(getAlpha, setAlpha, 0, GLARE_OUT_TIME));
    } else {
        // Nothing to show, but the copy still lives exactly as long as a glare would.
        log::Line("LevelCompletedEffect: the glare has no sprite");
        seq.AppendInterval(TOTAL);
    }
    // Set on the sequence after either branch, so a copy without a sprite is removed as well.
    seq.OnComplete([this] { GetScene().Destroy(Object()); });
}

}  // namespace cr
