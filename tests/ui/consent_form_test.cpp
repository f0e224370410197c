// The back key while the consent form stands over a screen: the form's, whichever of the two hears the
// frame first. Components update in no order the game relies on, so both orders are tried.
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "ui/consent_form.h"
#include "ui/menu_view.h"

namespace cr {
namespace {

class CountingScreen final : public MenuView {
public:
    void OnBackButton() override { ++backs; }
    int backs = 0;
};

struct FormOverScreen {
    explicit FormOverScreen(bool formFirst) {
        scene.CreateObject("Main Camera").AddComponent<Camera>();
        if (formFirst) AddForm();
        screen = &scene.CreateObject("Screen").AddComponent<CountingScreen>();
        if (!formFirst) AddForm();
        scene.AwakePending();
        scene.Frame(InputState{});
    }
    void AddForm() {
        GameObject& o = scene.CreateObject("ConsentForm");
        form = &o.AddComponent<ConsentForm>();
        form->panel = &scene.CreateObject("Panel", &o);
        form->panel->SetActive(false);
    }
    void PressBack() {
        InputState in;
        in.PressKey(Key::Back);
        scene.Frame(in);
    }
    Scene scene;
    ConsentForm* form = nullptr;
    CountingScreen* screen = nullptr;
};

TEST(ConsentFormBackKeyTest, TheKeyThatClosesTheFormNeverReachesTheScreenUnderIt) {
    for (const bool formFirst : {true, false}) {
        SCOPED_TRACE(formFirst ? "the form updates first" : "the screen updates first");
        FormOverScreen s(formFirst);
        s.form->Open("privacy.html");
        ASSERT_TRUE(s.form->IsOpen());
        s.PressBack();
        EXPECT_FALSE(s.form->IsOpen());
        EXPECT_EQ(s.screen->backs, 0);
        // The next press is the screen's again.
        s.PressBack();
        EXPECT_EQ(s.screen->backs, 1);
        EXPECT_FALSE(s.form->IsOpen());
    }
}

}  // namespace
}  // namespace cr
