#include "ring/arc.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/game_manager.h"
#include "game/level.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "ring/sub_arc.h"

namespace cr {

Arc::Arc(const ArcInfo& info, const std::vector<SubArc*>& ringSubArcs) {
    arcs.reserve(info.subArcs.size());
    for (int k : info.subArcs) {
        if (k < 0 || static_cast<std::size_t>(k) >= ringSubArcs.size()) {
            log::Line("arc lists segment " + std::to_string(k) + " but the ring has " +
                      std::to_string(ringSubArcs.size()) + "; skipped");
            continue;
        }
        arcs.push_back(ringSubArcs[static_cast<std::size_t>(k)]);
    }
    CType = info.colorType;
    SetColorType(CType);
}

void Arc::SetColorType(ColorType type) {
    for (SubArc* s : arcs) s->SetColor(type);
}

void Arc::ResetLife() {
    const GameManager* gm = GameManager::gm;
    if (gm && gm->level && gm->level->goal == GoalType::FILL_HEALTH) {
        hpoints = FILL_LIFE_HEALTH;
        SetLife(0.1f);
    } else {
        hpoints = MAX_HEALTH;
        SetLife(1);
    }
}

void Arc::Hit(int points) {
    hpoints = std::max(0, hpoints - points);
    SetLife(static_cast<float>(hpoints) / 100.0f);
}

void Arc::Heal(int points) {
    hpoints = std::min(MAX_HEALTH, hpoints + points);
    SetLife(static_cast<float>(hpoints) / 100.0f);
}

void Arc::SetLife(float fraction) {
    for (SubArc* s : arcs) s->SetLife(fraction);
}

bool Arc::IsCrashed(Vec3 p) const {
    return std::any_of(arcs.begin(), arcs.end(), [&](const SubArc* s) { return s->IsCrashed(p); });
}

float Arc::GetSkullAngleForArc() const {
    if (arcs.empty()) return 0;
    float sum = 0;
    bool nearZero = false;
    for (const SubArc* s : arcs) {
        const float a = s->Object().LocalAngle();
        if (IsAngleApproximatelyZero(a)) nearZero = true;
        sum += a;
    }
    // An arc across 0° has angles near 360 and near 0; counting the 0° ones as 360 keeps the mean on
    // the arc instead of on the opposite side of the ring.
    if (nearZero && sum > 180) sum += 360;
    return sum / static_cast<float>(arcs.size());
}

bool Arc::IsAngleApproximatelyZero(float angle) { return std::abs(angle) < 0.8f; }

const SubArc* Arc::MiddleSegment() const {
    if (arcs.empty()) return nullptr;
    // The middle is the direction of the segments' mean unit vector: unlike the mean of the angles, it
    // needs no care for an arc across 0 degrees, however long.
    float x = 0, y = 0;
    for (const SubArc* s : arcs) {
        const float a = s->Object().LocalAngle() * DEG_TO_RAD;
        x += std::cos(a);
        y += std::sin(a);
    }
    if (x * x + y * y < 1e-6f) return arcs[arcs.size() / 2];
    const float middle = std::atan2(y, x) * RAD_TO_DEG;
    const SubArc* best = nullptr;
    float bestOff = 0;
    for (const SubArc* s : arcs) {
        const float off = std::abs(NormalizeAngle(s->Object().LocalAngle() - middle + 180.0f) - 180.0f);
        // Two equally near segments differ here only by rounding; the allowance keeps the earlier one.
        if (!best || off < bestOff - 1e-3f) {
            best = s;
            bestOff = off;
        }
    }
    return best;
}

}  // namespace cr
