#include "ring/gyro.h"

#include <stdexcept>
#include <string>

#include "fx/color_symbol_mark.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "ring/color_per_pixel_detection_with_rotation.h"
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
    radius = spr->BoundsExtents().y * Object().LocalScale().y;
}

void Gyro::GenerateGyroForLevel() {
    DestroySkulls();
    DestroySymbols();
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
        else AddSymbolToArc(*next.back());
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
    skull.SetLocalRotation(angle);
}

void Gyro::DestroySymbols() {
    for (GameObject* s : symbols) GetScene().Destroy(*s);
    symbols.clear();
}

void Gyro::AddSymbolToArc(const Arc& arc) {
    const SubArc* middle = arc.MiddleSegment();
    if (!middle || !GetScene().HasTemplate("ColorSymbol")) return;
    GameObject& symbol = GetScene().Instantiate("ColorSymbol", Vec3{}, 0);
    symbols.push_back(&symbol);
    symbol.SetParent(rotator, false);
    symbol.SetLocalPosition({});
    symbol.SetLocalRotation(middle->Object().LocalAngle());
    ColorSymbolMark* mark = symbol.GetComponentInChildren<ColorSymbolMark>();
    if (!mark) return;
    // The segments' own tint, and quietly: a missing colour was logged when the segments were tinted.
    Color color = SubArc::NEUTRAL_GREY;
    const GameManager* gm = GameManager::gm;
    try {
        if (gm && gm->level) color = gm->level->GetColorForType(arc.CType);
    } catch (const std::out_of_range&) {
    }
    mark->Show(arc.CType, color);
}

ColorType Gyro::GetColorTypeAtPosition(Vec3 p) const {
    // Every ball that touches the ring asks this. The segments hang under `rotator`, so the probe works
    // out its placement and p's direction once for all of them, and a segment whose picture cannot
    // reach that direction answers without a turn; the answers are those of SubArc::IsCrashed.
    if (!rotator) {
        for (const auto& arc : arcs)
            for (const SubArc* s : arc->arcs)
                if (s->IsCrashed(p)) return arc->CType;
        return ColorType::UNKNOWN;
    }
    const auto probe = ColorPerPixelDetectionWithRotation::ProbeUnder(*rotator, p);
    for (const auto& arc : arcs)
        for (const SubArc* s : arc->arcs)
            if (s->colorPerPixelDetectionWithRotation && s->colorPerPixelDetectionWithRotation->IsCrashedUnder(probe))
                return arc->CType;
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
