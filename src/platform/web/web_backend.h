#pragma once
// The browser backend: the game on a WebGL canvas that fills the page (a portrait box on wide screens),
// at the screen's device pixels, so shapes and text are as sharp as the phone can show them. Input from
// the page's touch, mouse and key events; sound through WebAudio; pages opened in a new tab. The page
// drives the frames with requestAnimationFrame; while the tab is hidden the clock and the sound stand
// still, and the game hears nothing until it is back, when the first frame carries Key::CameBack.
//
// Implemented features:
//  [X] Window: the page's canvas; its drawing buffer at device pixels, fixed at Init, its box following the page.
//  [X] GPU painter: WebGL 1 or 2; a lost context is made again when the browser gives it back.
//  [X] Screenshot: right after Draw, into the page's in-memory files.
//  [X] Background pause: while the tab is hidden the clock and the sound stand still.
//  [X] Back key: Escape, and the browser's back gesture while the game traps it (TrapBack); a gamepad's B, Back or Start.
//  [X] Keyboard and gamepads: arrows, A/D, Tab, Enter, Space; gamepads through the Gamepad API, read each frame.
//  [X] Sound: our mixer (platform/sound/), queued to WebAudio once the player's first touch, click or key has unlocked it.
//  [X] URLs: a new tab.
// Missing features:
//  [ ] CPU painter: none; a browser without WebGL cannot run the game (Init fails).

#include <memory>
#include <optional>
#include <string>

#include <emscripten/html5.h>

#include "platform/backend.h"
#include "platform/web/back_gesture.h"
#include "platform/web/canvas_text.h"
#include "platform/web/gl_batch.h"
#include "platform/web/gl_painter.h"
#include "platform/web/gl_textures.h"
#include "platform/web/html_input.h"
#include "platform/web/pausable_clock.h"
#include "platform/web/resolution_governor.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_url_opener.h"

namespace cr::web {

// The canvas box for a viewport of `width` x `height` CSS pixels: all of it, unless it is wider than
// `maxAspect` (width / height) or narrower than `minAspect`, where it is the largest box of that aspect.
struct Box {
    double width = 0, height = 0;
};
Box FitBox(double width, double height, double minAspect, double maxAspect);

class WebBackend final : public Backend {
public:
    // Portrait phones fill the page; a desktop window shows a box no wider than 3:4.
    static constexpr double MIN_ASPECT = 0.4, MAX_ASPECT = 0.75;
    // Beyond this many device pixels per CSS pixel the picture gains nothing a player sees.
    static constexpr double MAX_PIXEL_RATIO = 3;
    // Where the page keeps the scale frames were last on time at, for the next visit.
    static constexpr const char* RESOLUTION_ITEM = "chromaring:resolution";

    explicit WebBackend(std::string canvasSelector = "#canvas");
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // Sizes the canvas to the page once (the game's screen size stays that for the run: its views are
    // laid out for it), opens WebGL and installs the page's handlers. `settings` gives no size here.
    bool Init(const BackendSettings& settings, std::string& error) override;
    bool Frame(InputState& input, float& deltaTime) override;
    void Draw(const DrawList& list) override;
    // Only right after Draw, in the same animation frame. Writes into the page's in-memory files.
    bool SaveScreenshot(const std::string& path, std::string& error) override;
    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    // The canvas less what the phone's notch, corners and gesture bar cover (the page's
    // env(safe-area-inset-*)), taken when the canvas is sized.
    Rect SafeArea() const override { return safe_; }
    AudioOutput& Audio() override { return audio_; }
    UrlOpener& Urls() override { return urls_; }
    void Shutdown() override;

    // ---- for the page's app and its tests
    // True while the tab is hidden: the app skips its frames then.
    bool InBackground() const { return hidden_; }
    // Whether the browser's back gesture is the game's now (see BackGesture).
    void TrapBack(bool on) { back_.Trap(on); }
    // Where a point of the game's screen (pixels from the bottom-left) is in the page (CSS pixels).
    Vec2 ToClient(Vec2 screen) const;
    const PaintStats& LastPaint() const { return painter_->Stats(); }
    // Makes the textures of the pictures and texts `list` draws that are not made yet, until `budgetMs`
    // have passed; true once all are. Called again with the same list it goes on where it stopped.
    // Nothing drawn changes: each would be made the first time it is drawn.
    bool Prepare(const DrawList& list, double budgetMs);
    bool ContextLost() const { return contextLost_; }
    const WebAudio& Sound() const { return audio_; }
    const WebUrlOpener& Pages() const { return urls_; }
    // Whether the page draws fewer pixels when frames come late (ResolutionGovernor); on unless the page
    // asks for every device pixel. Set before Init.
    void SetAdaptiveResolution(bool on) { adaptive_ = on; }
    bool AdaptiveResolution() const { return adaptive_; }
    const ResolutionGovernor& Resolution() const { return governor_; }
    // The canvas's drawing buffer: the game's screen, or fewer pixels stretched to the same box.
    int BufferWidth() const { return bufferWidth_; }
    int BufferHeight() const { return bufferHeight_; }

private:
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* user);
    static EM_BOOL OnResize(int type, const EmscriptenUiEvent* e, void* user);
    static EM_BOOL OnContextLost(int type, const void* reserved, void* user);
    static EM_BOOL OnContextRestored(int type, const void* reserved, void* user);
    // Makes everything the painter keeps in the context: at the start, and again after the browser has
    // taken the context away and given it back (phones do that to tabs in the background).
    bool CreateGlObjects(std::string& error);
    void SetHidden(bool hidden);
    // Fits the canvas box to the page keeping the game's aspect, and tells the input where it is.
    void PlaceCanvas();
    // Sizes the drawing buffer to the governor's scale of the game's screen.
    void SizeBuffer();
    // Tells the text cache how the buffer's pixels compare with the screen's.
    void ScaleTexts();

    std::string selector_;
    int width_ = 0, height_ = 0;  // the drawing buffer, device pixels: the game's screen
    Rect safe_;                   // device pixels, y from the top
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    int webglVersion_ = 0;
    bool contextLost_ = false;  // nothing is drawn until the browser restores it
    std::optional<GlBatch> batch_;
    std::optional<ImageTextures> textures_;
    std::optional<TextCache> texts_;
    std::optional<GlPainter> painter_;
    HtmlInput input_;
    BackGesture back_;
    WebAudio audio_;
    WebUrlOpener urls_;
    PausableClock clock_;
    bool hidden_ = false;
    bool cameBack_ = false;  // the tab was shown again; the next frame says so
    bool drewThisFrame_ = false;
    double left_ = 0, top_ = 0, cssWidth_ = 1, cssHeight_ = 1;  // the canvas box in the viewport
    bool adaptive_ = true;
    ResolutionGovernor governor_;
    int bufferWidth_ = 0, bufferHeight_ = 0;
    double lastFrameMs_ = 0;  // when the last animation frame came, 0 before the first
    double savedScale_ = 0;     // what the page's item holds (0: nothing for this screen)
    std::size_t prepared_ = 0;  // items of the list given to Prepare that are made
};

}  // namespace cr::web
