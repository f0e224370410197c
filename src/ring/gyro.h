#pragma once
// The ring: the player's piece at the centre of the play field. It groups its segments into the
// current level's arcs, answers which colour type lies under a point, takes hits and heals, and marks
// every dead-zone arc with a skull that turns with the ring, and every coloured arc with the shape of
// its colour type (shown only while the colour-blind aid is on).
//
// Lifetime: the segments, their displays and the ring live as long as the scene; the arcs, the skulls
// and the shapes are rebuilt for every level (GenerateGyroForLevel); arc health resets at every new game.

#include <memory>
#include <vector>

#include "game/types.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/renderers.h"
#include "ring/arc.h"

namespace cr {

class SubArc;

class Gyro : public Component {
public:
    static inline Gyro* g = nullptr;

    // The palette a level's colour set indexes into; the scene may replace it before creation.
    std::vector<Color> availableColors{
        {1, 0, 0, 1},                     // red
        {1, 0.92156863f, 0.015686275f, 1},  // yellow
        {0, 0, 1, 1},                     // blue
        {0, 1, 0, 1},                     // green
        {1, 0, 1, 1},                     // magenta
    };
    // Tint of dead-zone segments; scene configuration.
    Color deadZone{0.36f, 0.04f, 0.09f, 1};
    float radius = 0;  // world units, measured once on the first frame; balls read it
    SpriteRenderer* spr = nullptr;  // the ring's own sprite, only measured for `radius`

    std::vector<std::unique_ptr<Arc>> arcs;  // the current level's arcs, in the level's order
    std::vector<SubArc*> subArcs;            // every segment, in the order the level file indexes them
    std::vector<GameObject*> skulls;         // the skulls shown now; removed on every rebuild
    std::vector<GameObject*> symbols;        // one "ColorSymbol" per coloured arc; removed on every rebuild
    GameObject* rotator = nullptr;           // the turning object that carries the segments and skulls

    void Awake() override;
    // First frame: InitRadius, GenerateGyroForLevel, NewGame.
    void Start() override;
    void OnDestroy() override;

    // The colour type of the first arc (in the level's order) with a visible pixel under p, as the ring
    // is turned now; UNKNOWN where there is none.
    ColorType GetColorTypeAtPosition(Vec3 p) const;
    // DEAD_ZONE damages every coloured arc; a type with no arc is logged and changes nothing.
    void Hit(ColorType ct, int points);
    void Heal(ColorType ct, int points);
    // True only while every arc has health left.
    bool IsAlive() const;
    // Integer mean over the coloured arcs; 100 when there is none (nothing on the ring can be hurt).
    int GetHealth() const;
    bool IsHealtAtMax() const;
    // Every arc, dead zones included, back to its starting health. Skulls stay.
    void NewGame();
    // Takes the current level's arcs. Health stays 0 until the next NewGame.
    void RecreateGyro();

    // ---- inside the ring
    void InitRadius();
    void GenerateGyroForLevel();
    void DestroySkulls();
    void AddSkullToArc(const Arc& arc);
    void DestroySymbols();
    // Puts the shape of the arc's colour type on its middle segment. Without the "ColorSymbol" template
    // (a ring built by hand) there is none: the shapes are an aid, not part of the game.
    void AddSymbolToArc(const Arc& arc);
    // The first arc of that type; logs "no arc for type: <name>" and gives nullptr when there is none.
    Arc* GetArc(ColorType ct);
    void HitAllArcs(int points);
};

}  // namespace cr
