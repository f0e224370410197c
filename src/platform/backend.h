#pragma once
// What differs per platform, and nothing else. A backend has eleven members; four are the lifecycle verbs,
// called in this order: Init, then Frame each frame and Draw for each frame shown, then Shutdown.
//   Init            open the window (or nothing) and the sound device
//   Frame           poll input and report the frame time; stands still while the game is in the background
//   WantsDrawList   whether this frame is to be drawn at all (a backend that shows nothing says no)
//   Draw            show one frame
//   SaveScreenshot  save the frame last drawn as a PNG; a backend that draws nothing refuses
//   ScreenWidth     the logical screen size, pixels
//   ScreenHeight
//   SafeArea        the part of the screen nothing covers (notch, rounded corners, gesture bar)
//   Audio           where the game's sounds go
//   Urls            how a web page is opened
//   Shutdown        close what Init opened
// Each backend's header lists at its top what it has and what it lacks.

#include <string>

#include "platform/audio.h"
#include "platform/draw/draw_list.h"
#include "platform/input.h"
#include "platform/services.h"

namespace cr {

struct BackendSettings {
    int width = 540;               // window or screen size, pixels
    int height = 960;
    bool vsync = true;
    std::string renderer;          // "software" forces the software renderer
    // Without a GPU the frame is drawn by our own CPU painter; false leaves it to SDL's rasteriser
    // (kept to compare the two).
    bool cpuPainter = true;
    std::string fontPath;          // empty: DejaVu Sans
    std::string title = "Chroma Ring";
    // Pixels cut off each edge of the screen by the device (a notch, a gesture bar), for a backend that
    // cannot ask the device itself (the headless one, which tests give phone-like screens).
    struct Insets {
        int top = 0, right = 0, bottom = 0, left = 0;
    } safeInsets;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Opens the window (or nothing) and the sound device. On failure fills `error` and returns false.
    virtual bool Init(const BackendSettings& settings, std::string& error) = 0;
    // Gathers this frame's input and the seconds since the last frame. Stands still while the game is
    // in the background. Returns false when the player closed the game.
    virtual bool Frame(InputState& input, float& deltaTime) = 0;
    // Asked every frame: whether Draw wants this frame's draw list. Building it costs more than the
    // game's own frame, so a backend that shows nothing says no and the frame is neither built nor drawn.
    virtual bool WantsDrawList() const { return true; }
    // Shows one frame.
    virtual void Draw(const DrawList& list) = 0;
    // Saves the frame last drawn as a PNG.
    virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
    // Screen size in pixels as the game sees it (the logical size).
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    // The safe part of the screen, pixels with y from the top; the whole screen where the device has no
    // such notion.
    virtual Rect SafeArea() const {
        return {0, 0, static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight())};
    }
    virtual AudioOutput& Audio() = 0;
    virtual UrlOpener& Urls() = 0;
    virtual void Shutdown() = 0;
};

}  // namespace cr
