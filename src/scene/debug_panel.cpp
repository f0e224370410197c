/*
 * Builds a panel with a row of four buttons under the given parent and leaves it inactive. Three
 * buttons look up the current GameManager when clicked, not when built, and do nothing if there is
 * none. The fourth calls the control component on the panel itself. The returned parts point to
 * the panel, its control and the buttons.
 */
#include "scene/debug_panel.h"

#include <functional>
#include <utility>

#include "game/game_manager.h"
#include "platform/game_object.h"
#include "platform/ui.h"
#include "scene/widgets.h"
#include "ui/debug_menu_control.h"

namespace cr::scene {

DebugPanelParts BuildDebugPanel(Scene& scene, GameObject& parent, Vec3 at) {
    DebugPanelParts parts;
    GameObject& panel = Child(scene, &parent, "DebugPanel", at);
    parts.panel = &panel;
    DebugMenuControl& control = panel.AddComponent<DebugMenuControl>();
    parts.control = &control;
    AddPanel(panel, {.width = 4.3f,
                     .height = 0.74f,
                     .corner = 0.16f,
                     .color = Color{0.02f, 0.02f, 0.05f, 0.55f},
                     .order = UI_SHADOW_ORDER - 1});

    const ButtonLook look{.width = 0.98f, .height = 0.5f, .corner = 0.12f, .face = UI_PANEL};
    constexpr float gap = 0.07f;
    auto add = [&](int slot, const char* name, const char* label, std::function<void()> action) {
        // Subtracting 1.5 centres slots 0 to 3: the pitch is 0.98 + 0.07 = 1.05, so x runs -1.575,
        // -0.525, 0.525, 1.575.
        const float x = (static_cast<float>(slot) - 1.5f) * (look.width + gap);
        ButtonParts b = AddButton(scene, panel, name, {x, -LEDGE * 0.5f, 0}, look, WithClick(std::move(action)));
        // Developer words, not the player's: they stay out of the text table.
        AddText(Child(scene, b.face, "Label", {}), {.size = TYPE_SMALL, .color = UI_TEXT, .bold = true}, label);
        return b.button;
    };
    parts.previousLevelButton = add(0, "PreviousLevelButton", "LVL -", [] {
        if (GameManager::gm) GameManager::gm->LevelPrev();
    });
    parts.nextLevelButton = add(1, "NextLevelButton", "LVL +", [] {
        if (GameManager::gm) GameManager::gm->LevelNext();
    });
    parts.resetDataButton = add(2, "ResetDataButton", "RESET", [] {
        if (GameManager::gm) GameManager::gm->ResetData();
    });
    // The capture refers to the component, not to a local, so it stays valid after this function
    // returns for as long as the component exists.
    parts.hideButton = add(3, "HideButton", "HIDE", [&control] { control.HideDebugMenu(); });
    panel.SetActive(false);
    return parts;
}

}  // namespace cr::scene
