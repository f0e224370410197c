#include "ring/gyro.h"

#include <string>

#include "game/game_manager.h"
#include "game/level.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "ring/sub_arc.h"

namespace cr {

void Gyro::Awake() { g = this; }

void Gyro::Start() {
    InitRadius();
    GenerateGyroForLevel();
    NewGame();
}

void Gyro::OnDestroy() {
    if (g == this) g = nullptr;
}

void Gyro::InitRadius() {
    if (!spr) return;
    radius = spr->BoundsExtents().y * Object().localScale.y;
}

void Gyro::GenerateGyroForLevel() {
    DestroySkulls();
    const GameManager* gm = GameManager::gm;
    if (!gm || !gm->level) {
        log::Line("no level to build the ring for");
        arcs.clear();
        return;
    }
    const std::vector<ArcInfo>& infos = gm->level->arcs;
    std::vector<std::unique_ptr<Arc>> next;
    next.reserve(infos.size());
    for (const ArcInfo& info : infos) {
        next.push_back(std::make_unique<Arc>(info, subArcs));
        if (next.back()->CType == ColorType::DEAD_ZONE) AddSkullToArc(*next.back());
    }
    arcs = std::move(next);
}

void Gyro::DestroySkulls() {
    for (GameObject* s : skulls) GetScene().Destroy(*s);
    skulls.clear();
}

void Gyro::AddSkullToArc(const Arc& arc) {
    // The mean angle of no segments means nothing; a skull there would mark an empty place.
    if (arc.arcs.empty()) {
        log::Line("dead-zone arc has no segments; no skull");
        return;
    }
    if (!GetScene().HasTemplate("Skull")) {
        log::Line("no Skull template; dead zone left unmarked");
        return;
    }
    const float angle = arc.GetSkullAngleForArc();
    GameObject& skull = GetScene().Instantiate("Skull", Vec3{}, 0);
    skulls.push_back(&skull);
    skull.SetParent(rotator, true);
    skull.localRotation = angle;
}

ColorType Gyro::GetColorTypeAtPosition(Vec3 p) const {
    for (const auto& arc : arcs)
        for (const SubArc* s : arc->arcs)
            if (s->IsCrashed(p)) return arc->CType;
    return ColorType::UNKNOWN;
}

Arc* Gyro::GetArc(ColorType ct) {
    for (const auto& arc : arcs)
        if (arc->CType == ct) return arc.get();
    log::Line("no arc for type: " + std::string(EnumName(ct)));
    return nullptr;
}

void Gyro::Hit(ColorType ct, int points) {
    if (ct == ColorType::DEAD_ZONE) {
        HitAllArcs(points);
        return;
    }
    if (Arc* arc = GetArc(ct)) arc->Hit(points);
}

void Gyro::HitAllArcs(int points) {
    for (const auto& arc : arcs)
        if (!arc->IsDeadZone()) arc->Hit(points);
}

void Gyro::Heal(ColorType ct, int points) {
    if (Arc* arc = GetArc(ct)) arc->Heal(points);
}

bool Gyro::IsAlive() const {
    for (const auto& arc : arcs)
        if (!arc->IsAlive()) return false;
    return true;
}

int Gyro::GetHealth() const {
    int sum = 0, count = 0;
    for (const auto& arc : arcs)
        if (!arc->IsDeadZone()) {
            sum += arc->hpoints;
            ++count;
        }
    // A ring of dead zones only has nothing that can be hurt or healed: it counts as whole, which
    // agrees with IsAlive and lets a heal goal on such a level be met rather than hang.
    if (count == 0) return Arc::MAX_HEALTH;
    return sum / count;
}

bool Gyro::IsHealtAtMax() const { return GetHealth() == Arc::MAX_HEALTH; }

void Gyro::NewGame() {
    for (const auto& arc : arcs) arc->ResetLife();
}

void Gyro::RecreateGyro() { GenerateGyroForLevel(); }

}  // namespace cr
