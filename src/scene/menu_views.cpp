#include "scene/menu_views.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>

#include "game/game_data.h"
#include "platform/game_object.h"
#include "platform/ui.h"
#include "scene/ui_art.h"
#include "scene/widgets.h"
#include "ui/camera_view_mover.h"
#include "ui/game_over.h"
#include "ui/level_complete.h"
#include "ui/main_menu.h"
#include "ui/pause_menu.h"
#include "ui/settings.h"

namespace cr::scene {
namespace {

constexpr float LOWER_BUTTON_Y = -2.7f;  // back and menu buttons

// A view object carrying its screen component (both kept in the view's parts), and the canvas its
// content goes on.
template <class Screen, class Parts>
GameObject& StartView(Scene& scene, GameObject* parent, const char* name, Vec3 at, Parts& parts) {
    GameObject& view = Child(scene, parent, name, at);
    parts.view = &view;
    parts.screen = &view.AddComponent<Screen>();
    return AddCanvas(scene, view);
}

// The best on a level, on the result screens and the main menu (a new best turns gold by itself).
const Color RESULT_BEST = UI_TEXT_MUTED;
constexpr float RESULT_NOTE = 0.27f;  // the goal lines under the figures: small enough for 4.5 units across

// The result screens' best line, "Best".
Text& AddBestLine(Scene& scene, GameObject& canvas, float y, BestLine& line) {
    // A new best swells by up to a fifth (BestLine), so it fits a fifth narrower.
    Text& text = AddText(Child(scene, &canvas, "Best", {0, y, 0}),
                         {.size = TYPE_BODY, .color = RESULT_BEST, .bold = true, .maxWidth = CONTENT_WIDTH / 1.2f});
    line.text = &text;
    line.plainColor = RESULT_BEST;
    return text;
}

// The round button low on a screen that leads back (home or back icon).
ButtonParts AddLowerButton(Scene& scene, GameObject& canvas, const char* name, Icon icon,
                           std::function<void()> onClick) {
    return AddRoundButton(scene, canvas, name, {0, LOWER_BUTTON_Y, 0}, {.icon = icon}, std::move(onClick));
}

}  // namespace

MainMenuParts BuildMainMenuView(Scene& scene, GameObject* parent, Vec3 at, const TitleColors& colors) {
    MainMenuParts parts;
    GameObject& view = Child(scene, parent, "MainMenuView", at);
    parts.view = &view;
    GameObject& canvas = AddCanvas(scene, view, "MainMenu");
    MainMenu& screen = canvas.AddComponent<MainMenu>();
    parts.screen = &screen;

    // CHROMA in the ball colours (the O is the ring itself), RING under it in white.
    TitleColors letters;
    for (std::size_t k = 0; k < colors.size(); ++k) letters[k] = Lighter(colors[k], 0.22f);
    AddTitleWord(scene, canvas, "CHROMA", 2.85f,
                 {.size = TYPE_TITLE,
                  .tracking = 0.02f,
                  .colorOf = [&letters](std::size_t i) { return letters[(i < 3 ? i : i - 1) % letters.size()]; },
                  .ringForO = &colors});
    AddTitleWord(scene, canvas, "RING", 2.0f,
                 {.size = TYPE_LINE * 1.2f, .tracking = 0.55f, .colorOf = [](std::size_t) { return UI_TEXT; }});

    Text& next =
        AddText(Child(scene, &canvas, "NextLevel", {0, 0.78f, 0}), {.size = TYPE_BODY, .color = UI_TEXT_MUTED});
    screen.nextLevelText = &next;
    parts.nextLevelText = &next;
    Text& best = AddText(Child(scene, &canvas, "NextLevelBest", {0, 0.38f, 0}),
                         {.size = TYPE_SMALL, .color = RESULT_BEST});
    screen.bestText = &best;
    parts.bestText = &best;

    const float playDiameter = 1.9f;
    AddColorRing(scene, canvas, "PlayRing", {0, -1.05f + LEDGE * 0.5f, 0}, colors,
                 {.diameter = playDiameter + 0.5f, .band = 0.1f, .order = UI_SHADOW_ORDER});
    parts.playButton = AddRoundButton(scene, canvas, "PlayButton", {0, -1.05f, 0},
                                      {.diameter = playDiameter,
                                       .face = UI_PRIMARY,
                                       .icon = Icon::Play,
                                       .iconColor = UI_ON_PRIMARY},
                                      [&screen] { screen.StartNewGame(); })
                           .button;

    const float sideX = 0.95f, lowerY = -3.35f;
    parts.settingsButton = AddRoundButton(scene, canvas, "SettingsButton", {-sideX, lowerY, 0}, {.icon = Icon::Gear},
                                          WithClick([] {
                                              if (CameraViewMover::cvm) CameraViewMover::cvm->ShowSettingsView();
                                          }))
                               .button;
    parts.infoButton = AddRoundButton(scene, canvas, "InfoButton", {sideX, lowerY, 0}, {.icon = Icon::Info},
                                      WithClick([] {
                                          if (CameraViewMover::cvm) CameraViewMover::cvm->ShowInfoView();
                                      }))
                           .button;
    const float noteY = lowerY - ROUND_BUTTON * 0.5f - 0.3f;
    const TextLook note{.size = TYPE_SMALL, .color = UI_TEXT_MUTED};
    AddCaption(Child(scene, &canvas, "SettingsNote", {-sideX, noteY, 0}), "Settings", note);
    AddCaption(Child(scene, &canvas, "InfoNote", {sideX, noteY, 0}), "Info", note);
    return parts;
}

GameOverParts BuildGameOverView(Scene& scene, GameObject* parent, Vec3 at, const TitleColors& colors) {
    GameOverParts parts;
    GameObject& canvas = StartView<GameOver>(scene, parent, "GameOverView", at, parts);
    GameOver& screen = *parts.screen;

    Text& level = AddText(Child(scene, &canvas, "Level", {0, 3.3f, 0}), {.size = TYPE_BODY, .color = UI_TEXT_MUTED});
    screen.levelText = &level;
    parts.levelText = &level;
    AddCaption(Child(scene, &canvas, "Caption", {0, 2.6f, 0}), "GameOver",
               {.size = TYPE_CAPTION, .color = Lighter(colors[0], 0.35f), .bold = true});
    Text& score = AddText(Child(scene, &canvas, "Score", {0, 1.7f, 0}), {.size = TYPE_LINE, .color = UI_TEXT});
    screen.scoreText = &score;
    parts.scoreText = &score;
    parts.bestText = &AddBestLine(scene, canvas, 1.12f, screen.best);

    // How far the goal was: a line of words over a small bar.
    Text& goal =
        AddText(Child(scene, &canvas, "GoalLeft", {0, 0.5f, 0}), {.size = RESULT_NOTE, .color = UI_TEXT_MUTED});
    screen.goalText = &goal;
    parts.goalText = &goal;
    GameObject& meter = Child(scene, &canvas, "GoalMeter", {0, 0.12f, 0});
    PanelLook bar{.width = 3.0f, .height = 0.14f, .corner = 0.07f, .color = {1, 1, 1, 0.12f}};
    AddPanel(Child(scene, &meter, "Track", {}), bar);
    bar.color = Lighter(colors[0], 0.35f);
    bar.order = UI_CONTENT_ORDER;
    UIImage& fill = AddPanel(Child(scene, &meter, "Bar", {}), bar);
    fill.fillAmount = 0;
    screen.goalBar = &fill;
    screen.goalMeter = &meter;
    parts.goalBar = &fill;

    parts.playAgainButton = AddRoundButton(scene, canvas, "PlayAgainButton", {0, -1.05f, 0},
                                           {.diameter = 1.6f,
                                            .face = UI_PRIMARY,
                                            .icon = Icon::Retry,
                                            .iconColor = UI_ON_PRIMARY},
                                           [&screen] { screen.PlayAgain(); })
                                .button;
    parts.menuButton = AddLowerButton(scene, canvas, "MenuButton", Icon::Home, WithClick([] {
                           if (CameraViewMover::cvm) CameraViewMover::cvm->ShowMainMenuNextToGameOverView();
                       })).button;
    return parts;
}

LevelCompleteParts BuildLevelCompleteView(Scene& scene, GameObject* parent, Vec3 at, const TitleColors& colors) {
    LevelCompleteParts parts;
    GameObject& canvas = StartView<LevelComplete>(scene, parent, "LevelCompleteView", at, parts);
    LevelComplete& screen = *parts.screen;

    // The whole ring, in one piece again: the level's goal is met.
    AddColorRing(scene, canvas, "Ring", {0, 2.75f, 0}, colors, {.diameter = 1.5f, .band = 0.2f});
    // A long pattern with a large number must still fit across a narrow phone.
    Text& message = AddText(Child(scene, &canvas, "Message", {0, 1.45f, 0}),
                            {.size = TYPE_LINE * 0.85f, .color = Lighter(colors[1], 0.3f), .bold = true});
    screen.levelCompletedText = &message;
    parts.levelCompletedText = &message;
    Text& score = AddText(Child(scene, &canvas, "Score", {0, 0.78f, 0}), {.size = TYPE_LINE * 0.8f, .color = UI_TEXT});
    screen.scoreText = &score;
    parts.scoreText = &score;
    parts.bestText = &AddBestLine(scene, canvas, 0.28f, screen.best);
    Text& next =
        AddText(Child(scene, &canvas, "NextGoal", {0, -0.28f, 0}), {.size = RESULT_NOTE, .color = UI_TEXT_MUTED});
    screen.nextGoalText = &next;
    parts.nextGoalText = &next;

    parts.nextLevelButton = AddWideButton(scene, canvas, "NextLevelButton", {0, -1.2f, 0},
                                          {.label = "PlayNextLevel", .face = UI_PRIMARY, .labelColor = UI_ON_PRIMARY},
                                          [&screen] { screen.PlayNextLevel(); })
                                .button;
    parts.menuButton =
        AddLowerButton(scene, canvas, "MenuButton", Icon::Home, WithClick([&screen] { screen.BackToMainMenu(); }))
            .button;
    return parts;
}

SettingsParts BuildSettingsView(Scene& scene, GameObject* parent, Vec3 at) {
    SettingsParts parts;
    GameObject& canvas = StartView<Settings>(scene, parent, "SettingsView", at, parts);
    Settings& screen = *parts.screen;

    // Five rows and the way back: the screen's own, closer spacing, the caption a little higher.
    constexpr float PITCH = 1.12f, TOP_ROW = 2.15f;
    AddCaption(Child(scene, &canvas, "Caption", {0, 3.4f, 0}), "Settings",
               {.size = TYPE_CAPTION, .color = UI_TEXT, .bold = true});

    // First page: the sound, on or off, then the volumes of the effects and the music; then the shapes
    // of the colour-blind aid.
    GameObject& sounds = Child(scene, &canvas, "SoundPage", {});
    screen.pages[0] = &sounds;
    const SwitchRow sound =
        AddSwitchRow(scene, sounds, "Sound", TOP_ROW, [&screen] { screen.SoundSettingsChanged(); });
    screen.soundToggle = sound.toggle;
    parts.soundToggle = sound.toggle;
    parts.soundSwitch = sound.row;
    const StepRow effects = AddStepRow(scene, sounds, "Effects", TOP_ROW - PITCH, GameData::VOLUME_STEPS,
                                       &Settings::EffectsVolume, [&screen](int d) { screen.EffectsVolumeChanged(d); });
    parts.effectsDown = effects.down;
    parts.effectsUp = effects.up;
    const StepRow music = AddStepRow(scene, sounds, "Music", TOP_ROW - 2 * PITCH, GameData::VOLUME_STEPS,
                                     &Settings::MusicVolume, [&screen](int d) { screen.MusicVolumeChanged(d); });
    parts.musicDown = music.down;
    parts.musicUp = music.up;
    const SwitchRow shapes =
        AddSwitchRow(scene, sounds, "Shapes", TOP_ROW - 3 * PITCH, [&screen] { screen.ShapesSettingsChanged(); });
    screen.shapesToggle = shapes.toggle;
    parts.shapesToggle = shapes.toggle;
    parts.shapesSwitch = shapes.row;

    parts.adsPrivacyButton = AddWideButton(scene, sounds, "AdsPrivacyButton", {0, TOP_ROW - 4 * PITCH, 0},
                                           {.label = "AdsPrivacySettings"},
                                           WithClick([&screen] { screen.ShowAdsPrivacySettinngs(); }))
                                 .button;

    // Second page: how the game plays. The rows say their values, which mean more here than bars.
    GameObject& play = Child(scene, &canvas, "PlayPage", {});
    screen.pages[1] = &play;
    const float top = TOP_ROW - (TALL_ROW_HEIGHT - WIDE_BUTTON_HEIGHT) * 0.5f;
    const float gap = TALL_ROW_HEIGHT + 0.22f;
    const StepRow sensitivity = AddPercentRow(scene, play, "Sensitivity", top, &Settings::SensitivityPercent,
                                              [&screen](int d) { screen.SensitivityChanged(d); });
    parts.sensitivityDown = sensitivity.down;
    parts.sensitivityUp = sensitivity.up;
    const StepRow speed = AddPercentRow(scene, play, "GameSpeed", top - gap, &Settings::GameSpeedPercent,
                                        [&screen](int d) { screen.GameSpeedChanged(d); });
    parts.gameSpeedDown = speed.down;
    parts.gameSpeedUp = speed.up;
    const SwitchRow motion = AddTallSwitchRow(scene, play, "ReduceMotion", "ReduceMotionNote", top - 2 * gap,
                                              [&screen] { screen.ReduceMotionSettingsChanged(); });
    screen.reduceMotionToggle = motion.toggle;
    parts.reduceMotionToggle = motion.toggle;
    parts.reduceMotionSwitch = motion.row;

    // The way back on both pages, and beside it the way to the other page, named under its arrow.
    const float lowerY = TOP_ROW - 5 * PITCH - 0.1f;
    parts.backButton = AddRoundButton(scene, canvas, "BackButton", {0, lowerY, 0}, {.icon = Icon::Back},
                                      WithClick([&screen] { screen.BackToMainMenuButton(); }))
                           .button;
    const float pagerX = 1.3f, noteY = lowerY - ROUND_BUTTON * 0.5f - 0.3f;
    // A note under a side button keeps within the content box on either side of it.
    const TextLook note{.size = TYPE_SMALL, .color = UI_TEXT_MUTED, .maxWidth = 2 * (CONTENT_HALF_WIDTH - pagerX)};
    const ButtonParts toPlay = AddRoundButton(scene, sounds, "PlayPageButton", {pagerX, lowerY, 0},
                                              {.icon = Icon::Play}, WithClick([&screen] { screen.ShowPage(1); }));
    parts.playPageButton = toPlay.button;
    AddCaption(Child(scene, &sounds, "PlayPageNote", {pagerX, noteY, 0}), "PlaySettings", note);
    const ButtonParts toSound = AddRoundButton(scene, play, "SoundPageButton", {-pagerX, lowerY, 0},
                                               {.icon = Icon::Play}, WithClick([&screen] { screen.ShowPage(0); }));
    // The same arrow, pointing the other way.
    if (GameObject* icon = toSound.face->FindChild("Icon")) icon->SetLocalRotation(180);
    parts.soundPageButton = toSound.button;
    AddCaption(Child(scene, &play, "SoundPageNote", {-pagerX, noteY, 0}), "Sound", note);
    return parts;
}

PauseParts BuildPauseView(Scene& scene, GameObject& playView, GameObject& playCanvas, const ScreenFit& fit) {
    const float viewWidth = fit.viewWidth;
    PauseParts parts;
    PauseMenu& screen = playCanvas.AddComponent<PauseMenu>();
    parts.screen = &screen;

    // A thumb's width (over 9 mm on a phone), clear of the score in the middle and of the multiplier
    // under it; shown only while a game plays.
    // In the top-left corner of what the screen shows whole, whatever its shape.
    constexpr float pauseDiameter = 0.76f;
    // Its face stands a ledge above the object's position.
    const float r = pauseDiameter * 0.5f;
    const ButtonParts pause =
        AddRoundButton(scene, playCanvas, "PauseButton", {fit.usableLeft + r, fit.usableTop - r - LEDGE, 0},
                       {.diameter = pauseDiameter, .icon = Icon::Pause}, WithClick([&screen] { screen.Pause(); }));
    parts.pauseButton = pause.button;
    pause.button->Object().SetActive(false);
    screen.pauseButton = &pause.button->Object();

    GameObject& view = Child(scene, &playView, "PauseView", {});
    parts.view = &view;
    screen.pauseView = &view;
    GameObject& canvas = AddCanvas(scene, view);

    // The play field shows through, dimmed, around a card that holds the screen's words and buttons (so
    // the field's own texts do not show through them); the score above the card stays in sight. The dim
    // leaves out what the card covers: a phone's browser fills every pixel it draws, and the card's
    // are drawn anyway. A press anywhere on the screen reaches nothing under it.
    const float halfW = viewWidth * 0.5f + 0.1f, halfH = fit.viewHeight * 0.5f + 0.1f;
    const float cardTop = 2.6f, cardBottom = -3.6f;
    const float cardHalfW = std::min(WIDE_BUTTON_WIDTH + 0.5f, viewWidth - 0.3f) * 0.5f;
    const float corner = WIDE_BUTTON_CORNER * 1.5f;
    GameObject& dim = Child(scene, &canvas, "Dim", {});
    const auto addDim = [&](const char* name, float left, float right, float bottom, float top) {
        AddPanel(Child(scene, &dim, name, {(left + right) * 0.5f, (bottom + top) * 0.5f, 0}),
                 {.width = right - left, .height = top - bottom, .color = PAUSE_DIM, .order = UI_SHADOW_ORDER - 1});
    };
    // The strips meet the card inside its rounded corners, so no pixel is dimmed twice or left out.
    addDim("Above", -halfW, halfW, cardTop - corner, halfH);
    addDim("Below", -halfW, halfW, -halfH, cardBottom + corner);
    addDim("Left", -halfW, -cardHalfW + corner, cardBottom + corner, cardTop - corner);
    addDim("Right", cardHalfW - corner, halfW, cardBottom + corner, cardTop - corner);
    Button& blocker = dim.AddComponent<Button>();
    blocker.width = 2 * halfW;
    blocker.height = 2 * halfH;
    blocker.sortingOrder = UI_SHADOW_ORDER - 1;
    AddPanel(Child(scene, &canvas, "Card", {0, (cardTop + cardBottom) * 0.5f, 0}),
             {.width = 2 * cardHalfW,
              .height = cardTop - cardBottom,
              .corner = corner,
              .color = UI_CARD,
              .order = UI_SHADOW_ORDER - 1});
    AddCaption(Child(scene, &canvas, "Caption", {0, 1.75f, 0}), "Paused",
               {.size = TYPE_CAPTION, .color = UI_TEXT, .bold = true});
    parts.resumeButton = AddWideButton(scene, canvas, "ResumeButton", {0, 0.45f, 0},
                                       {.label = "Resume", .face = UI_PRIMARY, .labelColor = UI_ON_PRIMARY},
                                       WithClick([&screen] { screen.Resume(); }))
                             .button;
    parts.restartButton =
        AddWideButton(scene, canvas, "RestartButton", {0, -0.75f, 0}, {.label = "Restart"}, [&screen] {
            screen.Restart();
        }).button;
    const float homeY = -2.25f;
    parts.homeButton = AddRoundButton(scene, canvas, "HomeButton", {0, homeY, 0}, {.icon = Icon::Home},
                                      WithClick([&screen] { screen.Home(); }))
                           .button;
    AddCaption(Child(scene, &canvas, "HomeNote", {0, homeY - ROUND_BUTTON * 0.5f - 0.3f, 0}), "Home",
               {.size = TYPE_SMALL, .color = UI_TEXT_MUTED});

    RaiseOrder(view, OVERLAY_LIFT);
    view.SetActive(false);
    return parts;
}

}  // namespace cr::scene
