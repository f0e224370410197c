#pragma once
// The window backend: an SDL window letterboxed around the game's logical screen, drawn with
// SDL_Renderer, text by SDL_ttf, sound by our own mixer on SDL's audio device. While the window is
// minimised or without focus the frame loop and the sound stand still, as a phone does with an app in
// the background; the frame it comes back on carries Key::CameBack.
//
// Implemented features:
//  [X] Window: resizable, the game's portrait screen letterboxed inside it.
//  [X] GPU painter: triangles through SDL_Renderer where a GPU renderer opens (renderer_choice.h).
//  [X] CPU painter: our own (soft::SoftPainter) wherever the renderer is SDL's software one, also by
//      default where OpenGL would be drawn by the CPU; it paints straight into the window's surface
//      and shows only what changed.
//  [X] Screenshot: the frame last drawn, read back before it is presented.
//  [X] Background pause: minimised, hidden or unfocused, Frame waits and the clock and the sound stand
//      still; the frame it comes back on carries Key::CameBack.
//  [X] Back key: Escape, and Android's back button; a game controller's B, Back or Start.
//  [X] Keyboard and game controllers: arrows, A/D, Tab, Enter, Space; pads plugged in at any time.
//  [X] Sound: our mixer (platform/sound/) on SDL's audio device; without a sound device the game runs on silent.
//  [X] URLs: SDL_OpenURL, in the system browser.
// Missing features:
//  (none of those the other backends list)

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl/draw_list_painter.h"
#include "platform/sdl/font_set.h"
#include "platform/sdl/frame_clock.h"
#include "platform/sdl/image_textures.h"
#include "platform/sdl/input_translator.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sdl_url_opener.h"
#include "platform/sdl/text_cache.h"
#include "platform/draw/soft_painter.h"

namespace cr::sdl {

class SdlBackend final : public Backend {
public:
    // `ticks`: where frame time comes from (none: SDL's performance counter).
    explicit SdlBackend(std::unique_ptr<TickSource> ticks = nullptr);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool Init(const BackendSettings& settings, std::string& error) override;
    bool Frame(InputState& input, float& deltaTime) override;
    void Draw(const DrawList& list) override;
    bool SaveScreenshot(const std::string& path, std::string& error) override;
    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    AudioOutput& Audio() override { return audio_; }
    UrlOpener& Urls() override { return urls_; }
    void Shutdown() override;

    // ---- for tests, tools and benchmarks
    // The frame last drawn, as SaveScreenshot would save it.
    bool ReadLastFrame(FramePixels& out, std::string& error);
    std::uint32_t WindowId() const;
    SDL_Window* Window() const { return window_.get(); }
    std::string RendererName() const;
    // True while Frame waits for the window to come back (safe to read from another thread).
    bool InBackground() const { return inBackground_.load(); }
    const PaintStats& LastPaint() const { return lastPaint_; }
    // The CPU painter when it draws the frames, else nullptr.
    const soft::SoftPainter* CpuPainter() const { return soft_ ? &*soft_ : nullptr; }
    const TextCache& Texts() const { return *texts_; }
    const ImageTextures& Textures() const { return *textures_; }
    SdlAudio& Sound() { return audio_; }

private:
    void Handle(const SDL_Event& event);
    bool Away() const { return !focused_ || minimised_; }
    // Blocks until the window is back or the game is closed; the clock stands still meanwhile.
    void WaitUntilBack();
    void PresentPending();
    // Draws the list with the CPU painter: straight into the window's surface where it has the
    // painter's pixel layout (then only what changed is drawn and shown), else into a texture the
    // size of the game area that SDL copies to the window.
    void DrawWithCpu(const DrawList& list);
    bool PaintIntoWindow(const DrawList& list, const SDL_Rect& area);
    void PaintThroughTexture(const DrawList& list, const SDL_Rect& area, int outputW, int outputH);
    void SetBudgetFor(int width, int height);

    int width_ = 540, height_ = 960;
    bool sdlUp_ = false;
    bool ttfUp_ = false;
    bool padsUp_ = false;  // the game controller subsystem asked for
    std::unique_ptr<TickSource> ticks_;
    FrameClock clock_;
    WindowPtr window_;
    RendererPtr renderer_;
    FontSet fonts_;
    std::optional<ImageTextures> textures_;
    std::optional<TextCache> texts_;
    std::optional<GeometryBatch> batch_;
    std::optional<DrawListPainter> painter_;
    std::optional<soft::SoftPainter> soft_;
    TexturePtr canvas_;  // what the CPU painter draws into when it cannot draw into the window
    int canvasWidth_ = 0, canvasHeight_ = 0;
    // Painting into the window's surface: the surface and game area of the last frame (a frame on the
    // same ones keeps its pixels), and what the frame changed, to show only that.
    const SDL_Surface* lastSurface_ = nullptr;
    const void* lastSurfacePixels_ = nullptr;
    SDL_Rect lastArea_{};
    bool surfaceLost_ = true;  // the window system may have lost what it showed: draw and show it all
    bool showSurface_ = false;  // the pending frame is in the window's surface, shown by SDL_UpdateWindowSurface*
    bool showWhole_ = false;
    std::vector<SDL_Rect> showRects_;
    PaintStats lastPaint_;
    SdlAudio audio_;
    SdlUrlOpener urls_;
    InputTranslator translator_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;  // the controllers opened, by instance id
    InputState state_;
    // Window state as the last events told it.
    bool focused_ = true;
    bool minimised_ = false;
    bool closed_ = false;
    std::atomic<bool> inBackground_{false};
    // Draw leaves the frame unpresented so a screenshot can read it; the next Frame presents it.
    bool framePending_ = false;
    bool drewAny_ = false;
};

}  // namespace cr::sdl
