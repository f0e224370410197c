#include "scene/info_views.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/game_object.h"
#include "platform/ui.h"
#include "scene/info_art.h"
#include "scene/ring_art.h"
#include "scene/ui_art.h"
#include "scene/widgets.h"
#include "services/local_consent_manager.h"
#include "ui/camera_view_mover.h"
#include "ui/consent_form.h"
#include "ui/texts.h"

namespace cr::scene {
namespace {

constexpr float CAPTION_Y = 4.0f;
constexpr float CARD_WIDTH = 4.2f;  // within the narrowest phones' 4.5 units
constexpr float PICTURE = 0.88f;
constexpr float HOW_TEXT = TYPE_SMALL * 1.06f;  // the longest line still fits the narrowest phones

// A line of how to play: its drawing on the left, its words beside it, read left to right.
GameObject& AddHowLine(Scene& scene, GameObject& page, const char* name, float y, std::shared_ptr<const Sprite> picture,
                       const char* property) {
    GameObject& line = Child(scene, &page, name, {0, y, 0});
    const float pictureX = -CARD_WIDTH * 0.5f + 0.15f + PICTURE * 0.5f;
    GameObject& drawing = Child(scene, &line, "Picture", {pictureX, 0, 0});
    AddPanel(drawing, {.width = PICTURE, .height = PICTURE, .color = {1, 1, 1, 1}, .order = UI_CONTENT_ORDER}).sprite =
        std::move(picture);
    // Left-aligned beside the drawing, so a longer line (a translation) shrinks to the card's edge.
    const float textX = pictureX + PICTURE * 0.5f + 0.15f;
    AddCaption(Child(scene, &line, "Text", {textX, 0, 0}), property,
               {.size = HOW_TEXT, .color = UI_TEXT, .align = TextAlign::Left, .maxWidth = CARD_WIDTH * 0.5f - textX - 0.1f});
    return drawing;
}

void BuildInfoPage(Scene& scene, GameObject& page, Info& screen, const TitleColors& colors, InfoParts& parts) {
    AddCaption(Child(scene, &page, "Caption", {0, CAPTION_Y, 0}), "Info",
               {.size = TYPE_CAPTION, .color = UI_TEXT, .bold = true});

    // How to play, on a card of its own: three lines, each with its drawing.
    constexpr float pitch = 1.02f, firstLine = 2.45f;
    const float cardTop = firstLine + 0.9f, cardBottom = firstLine - 2 * pitch - 0.62f;
    AddPanel(Child(scene, &page, "HowToPlayCard", {0, (cardTop + cardBottom) * 0.5f, 0}),
             {.width = CARD_WIDTH, .height = cardTop - cardBottom, .corner = WIDE_BUTTON_CORNER, .color = UI_CARD,
              .order = UI_SHADOW_ORDER});
    AddCaption(Child(scene, &page, "HowToPlay", {0, cardTop - 0.32f, 0}), "HowToPlay",
               {.size = TYPE_BODY, .color = UI_TEXT_MUTED, .bold = true});
    AddHowLine(scene, page, "HowTurn", firstLine - 0.1f, TurnPicture(colors), "HowTurn");
    GameObject& match = AddHowLine(scene, page, "HowMatch", firstLine - pitch - 0.05f, MatchPicture(colors), "HowMatch");
    // The ring's own skull on the drawing's dead zone, as the player will meet it.
    AddPanel(Child(scene, &match, "Skull", {DEAD_ZONE_SPOT.x * PICTURE, DEAD_ZONE_SPOT.y * PICTURE, 0}),
             {.width = 0.2f, .height = 0.2f, .color = UI_TEXT, .order = UI_CONTENT_ORDER + 1})
        .sprite = SkullSprite();
    AddHowLine(scene, page, "HowHeal", firstLine - 2 * pitch, HealPicture(colors), "HowHeal");

    parts.privacyPolicyButton = AddWideButton(scene, page, "PrivacyPolicyButton", {0, -1.15f, 0},
                                              {.label = "PrivacyPolicy"},
                                              WithClick([&screen] { screen.ShowPrivacyPolicy(); }))
                                    .button;
    // Its label is the longer one: a size smaller, so it keeps a margin inside the button.
    ButtonParts licenses = AddButton(scene, page, "LicensesButton", {0, -2.3f, 0}, {.face = UI_PANEL},
                                     WithClick([&screen] { screen.ShowLicenses(); }));
    AddCaption(Child(scene, licenses.face, "Label", {}), "Licenses",
               {.size = TYPE_BODY * 0.85f, .color = UI_TEXT, .bold = true});
    parts.licensesButton = licenses.button;
    // Phones have a back key; this is for everyone else.
    parts.backButton = AddRoundButton(scene, page, "BackButton", {0, -3.4f, 0}, {.icon = Icon::Back},
                                      WithClick([] {
                                          if (CameraViewMover::cvm) CameraViewMover::cvm->ShowMainMenu();
                                      }))
                           .button;
    const TextLook small{.size = TYPE_SMALL, .color = UI_TEXT_MUTED};
    AddText(Child(scene, &page, "Version", {0, -4.2f, 0}), small, Texts::Format(Texts::Version(), CHROMARING_VERSION));
    AddCaption(Child(scene, &page, "Copyright", {0, -4.55f, 0}), "Copyright", small);
}

void BuildLicensesPage(Scene& scene, GameObject& page, Info& screen, InfoParts& parts) {
    AddCaption(Child(scene, &page, "Caption", {0, CAPTION_Y, 0}), "LicensesCaption",
               {.size = TYPE_CAPTION, .color = UI_TEXT, .bold = true});
    AddCaption(Child(scene, &page, "Note", {0, 3.3f, 0}), "LicensesNote", {.size = TYPE_SMALL, .color = UI_TEXT_MUTED});

    // One row per licence: the name over the licence and what it is for; the whole row opens the text.
    constexpr float pitch = 0.66f, firstRow = 2.5f, rowHeight = 0.56f;
    for (std::size_t i = 0; i < Info::LICENSES.size(); ++i) {
        const std::string& line = Texts::ForKey(Info::LICENSES[i].textKey);
        const std::size_t cut = line.find('\n');
        const float y = firstRow - pitch * static_cast<float>(i);
        ButtonParts row = AddButton(scene, page, "License " + std::string(Info::LICENSES[i].textKey), {0, y, 0},
                                    {.width = CARD_WIDTH, .height = rowHeight, .corner = 0.14f, .face = UI_PANEL},
                                    WithClick([&screen, i] { screen.OpenLicense(i); }));
        const float left = -CARD_WIDTH * 0.5f + 0.22f;
        AddText(Child(scene, row.face, "Name", {left, 0.12f, 0}),
                {.size = TYPE_SMALL * 1.08f, .color = UI_TEXT, .bold = true, .align = TextAlign::Left},
                line.substr(0, cut));
        AddText(Child(scene, row.face, "Terms", {left, -0.14f, 0}),
                {.size = TYPE_SMALL * 0.82f, .color = UI_TEXT_MUTED, .align = TextAlign::Left},
                cut == std::string::npos ? std::string() : line.substr(cut + 1));
        AddText(Child(scene, row.face, "Opens", {CARD_WIDTH * 0.5f - 0.25f, 0.02f, 0}),
                {.size = TYPE_BODY, .color = UI_TEXT_MUTED, .bold = true}, "\u203A");
        parts.licenseRows[i] = row.button;
    }
    parts.licensesBackButton = AddRoundButton(scene, page, "LicensesBackButton", {0, -3.75f, 0}, {.icon = Icon::Back},
                                              WithClick([&screen] { screen.HideLicenses(); }))
                                   .button;
}

}  // namespace

InfoParts BuildInfoView(Scene& scene, GameObject* parent, Vec3 at, const TitleColors& colors) {
    InfoParts parts;
    GameObject& view = Child(scene, parent, "InfoView", at);
    parts.view = &view;
    Info& screen = view.AddComponent<Info>();
    parts.screen = &screen;
    GameObject& canvas = AddCanvas(scene, view);

    GameObject& infoPage = Child(scene, &canvas, "InfoPage", {});
    GameObject& licensesPage = Child(scene, &canvas, "LicensesPage", {});
    screen.infoPage = parts.infoPage = &infoPage;
    screen.licensesPage = parts.licensesPage = &licensesPage;
    BuildInfoPage(scene, infoPage, screen, colors, parts);
    BuildLicensesPage(scene, licensesPage, screen, parts);
    licensesPage.SetActive(false);
    return parts;
}

ConsentParts BuildConsentForm(Scene& scene, GameObject& camera, float viewWidth, LocalConsentManager* consent) {
    ConsentParts parts;
    GameObject& root = Child(scene, &camera, "ConsentForm", {0, 0, -camera.LocalPosition().z});
    ConsentForm& form = root.AddComponent<ConsentForm>();
    parts.form = &form;
    form.consent = consent;
    if (consent) consent->showForm = [&form](const std::string& url) { form.Open(url); };

    GameObject& panel = Child(scene, &root, "ConsentPanel", {});
    parts.panel = form.panel = &panel;
    // The screen under the form shows through, dimmed, and no press reaches it.
    const float dimW = viewWidth + 0.4f, dimH = 10.4f;
    GameObject& dim = Child(scene, &panel, "Dim", {});
    // The shade reaches well past the 9:16 box, which is all a taller screen's camera adds to; the presses
    // it must stop all fall on the views' buttons inside that box.
    AddPanel(dim, {.width = dimW * 3, .height = dimH * 3, .color = PAUSE_DIM, .order = UI_SHADOW_ORDER - 2});
    Button& blocker = dim.AddComponent<Button>();
    blocker.width = dimW;
    blocker.height = dimH;
    blocker.sortingOrder = UI_SHADOW_ORDER - 2;

    const float cardW = std::min(CARD_WIDTH + 0.1f, viewWidth - 0.2f), cardTop = 3.2f, cardBottom = -3.2f;
    AddPanel(Child(scene, &panel, "Card", {0, (cardTop + cardBottom) * 0.5f, 0}),
             {.width = cardW, .height = cardTop - cardBottom, .corner = WIDE_BUTTON_CORNER * 1.5f, .color = UI_CARD,
              .order = UI_SHADOW_ORDER - 1});
    // Closing changes nothing; it sits in the card's corner, apart from the two answers.
    constexpr float closeSize = 0.62f;
    parts.closeButton = AddRoundButton(scene, panel, "ConsentCloseButton",
                                       {-cardW * 0.5f + 0.2f + closeSize * 0.5f, cardTop - 0.2f - closeSize * 0.5f, 0},
                                       {.diameter = closeSize, .icon = Icon::Back}, WithClick([&form] { form.Close(); }))
                            .button;
    AddCaption(Child(scene, &panel, "Caption", {0, 2.05f, 0}), "ConsentTitle",
               {.size = TYPE_BODY * 1.1f, .color = UI_TEXT, .bold = true});
    AddCaption(Child(scene, &panel, "Question", {0, 1.2f, 0}), "ConsentQuestion",
               {.size = TYPE_SMALL * 1.12f, .color = UI_TEXT});

    // The two answers look alike: the form leans neither way. The answer in force is outlined.
    const auto answer = [&](const char* name, float y, const char* label, bool personalised, GameObject*& mark) {
        constexpr float outline = 0.07f;
        GameObject& chosen = Child(scene, &panel, std::string(name) + "Chosen", {0, y + LEDGE * 0.5f, 0});
        AddPanel(chosen, {.width = WIDE_BUTTON_WIDTH + 2 * outline,
                          .height = WIDE_BUTTON_HEIGHT + LEDGE + 2 * outline,
                          .corner = WIDE_BUTTON_CORNER + outline,
                          .color = UI_SWITCH_ON,
                          .order = UI_SHADOW_ORDER - 1});
        mark = &chosen;
        ButtonParts b = AddButton(scene, panel, name, {0, y, 0}, {.face = UI_PANEL},
                                  [&form, personalised] { form.Choose(personalised); });
        AddCaption(Child(scene, b.face, "Label", {}), label, {.size = TYPE_BODY * 0.85f, .color = UI_TEXT, .bold = true});
        return b.button;
    };
    parts.personalisedButton = answer("PersonalisedButton", 0.0f, "ConsentPersonalised", true, form.personalisedMark);
    parts.notPersonalisedButton =
        answer("NotPersonalisedButton", -1.2f, "ConsentNotPersonalised", false, form.notPersonalisedMark);
    // Which note stands under the answers follows the answer in force (the form sets it when it opens).
    const TextLook noteLook{.size = TYPE_SMALL * 0.92f, .color = UI_TEXT_MUTED};
    GameObject& note = Child(scene, &panel, "Note", {0, -2.2f, 0});
    AddCaption(note, "ConsentNote", noteLook);
    form.noteBeforeAnswer = &note;
    GameObject& noteAnswered = Child(scene, &panel, "NoteAnswered", {0, -2.2f, 0});
    AddCaption(noteAnswered, "ConsentNoteAnswered", noteLook);
    noteAnswered.SetActive(false);
    form.noteAnswered = &noteAnswered;
    // A plain line, not a button's face: the policy is there to read, not a third answer.
    GameObject& policy = Child(scene, &panel, "ConsentPrivacyButton", {0, -2.85f, 0});
    AddCaption(policy, "PrivacyPolicy", {.size = TYPE_SMALL * 1.05f, .color = UI_TEXT, .bold = true});
    Button& policyButton = policy.AddComponent<Button>();
    policyButton.width = 2.4f;
    policyButton.height = 0.45f;
    policyButton.sortingOrder = UI_FACE_ORDER;
    policyButton.onClick = WithClick([&form] { form.ShowPrivacyPolicy(); });
    parts.privacyPolicyButton = &policyButton;

    RaiseOrder(root, OVERLAY_LIFT);
    panel.SetActive(false);
    return parts;
}

}  // namespace cr::scene
