#pragma once
// The info screen with its licences page, and the consent form that stands over whatever screen is
// shown. Built from the widget kit like the other screens (menu_views.h); components are added, not
// yet created.

#include <array>

#include "platform/math.h"
#include "platform/scene.h"
#include "scene/title_lettering.h"
#include "ui/info.h"

namespace cr {
class Button;
class ConsentForm;
class LocalConsentManager;
}  // namespace cr

namespace cr::scene {

struct InfoParts {
    GameObject* view = nullptr;
    Info* screen = nullptr;
    GameObject* infoPage = nullptr;      // how to play, the buttons, version and copyright
    GameObject* licensesPage = nullptr;  // off until the licences button
    Button* privacyPolicyButton = nullptr;
    Button* licensesButton = nullptr;
    Button* backButton = nullptr;
    std::array<Button*, Info::LICENSES.size()> licenseRows{};  // each opens its licence text
    Button* licensesBackButton = nullptr;
};

// "InfoView" under `parent` at `at`; Info moves it to x = +W by itself, keeping y and z. The pictures
// of how to play are drawn in `colors`.
InfoParts BuildInfoView(Scene& scene, GameObject* parent, Vec3 at, const TitleColors& colors = DEFAULT_TITLE_COLORS);

struct ConsentParts {
    ConsentForm* form = nullptr;
    GameObject* panel = nullptr;  // off until the form opens
    Button* personalisedButton = nullptr;
    Button* notPersonalisedButton = nullptr;
    Button* privacyPolicyButton = nullptr;
    Button* closeButton = nullptr;
};

// "ConsentForm" under the camera object, so it stands over whatever the camera shows, above every
// screen. `viewWidth` is the camera's view width. When `consent` is given, the form keeps its answer
// there and is what the manager opens.
ConsentParts BuildConsentForm(Scene& scene, GameObject& camera, float viewWidth, LocalConsentManager* consent);

}  // namespace cr::scene
