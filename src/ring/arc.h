#pragma once
// One coloured arc of the ring for the current level: a run of segments that share a colour type and
// one pool of health. Replaced wholesale whenever the ring is rebuilt; health is 0 from construction
// until the next ResetLife.

#include <vector>

#include "game/types.h"
#include "platform/math.h"

namespace cr {

struct ArcInfo;
class SubArc;

class Arc {
public:
    static constexpr int MAX_HEALTH = 100;
    static constexpr int FILL_LIFE_HEALTH = 10;  // start of FILL_HEALTH levels

    // The segments of the arc in the level's order; not owned (they belong to the scene).
    std::vector<SubArc*> arcs;
    int hpoints = 0;  // 0..MAX_HEALTH
    ColorType CType = ColorType::UNKNOWN;

    // Picks the listed segments out of the ring's list and tints them. An index outside the ring is
    // logged and skipped, so a bad level file cannot reach past the segment list.
    Arc(const ArcInfo& info, const std::vector<SubArc*>& ringSubArcs);

    void SetColorType(ColorType type);
    // Full health, or FILL_LIFE_HEALTH when the current level's goal is to heal the ring.
    void ResetLife();
    void Hit(int points);
    void Heal(int points);
    // Shows the fraction on every segment's display.
    void SetLife(float fraction);

    bool IsAlive() const { return hpoints > 0; }
    bool IsHealtAtMax() const { return hpoints == MAX_HEALTH; }
    bool IsDeadZone() const { return CType == ColorType::DEAD_ZONE; }
    // Whether the world point lies on any of the arc's segments.
    bool IsCrashed(Vec3 p) const;

    // Mean of the segments' local angles, taken across 0° when the arc straddles it. Meaningless for an
    // arc without segments (0 is returned); the ring gives such an arc no skull.
    float GetSkullAngleForArc() const;
    static bool IsAngleApproximatelyZero(float angle);
    // The segment nearest the arc's middle, the earlier (in the level's order) of two equally near; the
    // middle one in the list for an arc round the whole ring; nullptr for an arc without segments.
    const SubArc* MiddleSegment() const;
};

}  // namespace cr
