#pragma once
// The window backend: an SDL window letterboxed around the game's logical screen, drawn with
// SDL_Renderer, text by SDL_ttf, sound by SDL_mixer. While the window is minimised or without focus the
// frame loop stands still, as a phone does with an app in the background; the frame it comes back on
// carries Key::CameBack.
//
// Implemented features:
//  [X] Window: resizable, the game's portrait screen letterboxed inside it.
//  [X] GPU painter: triangles through SDL_Renderer where a GPU renderer opens.
//  [X] CPU painter: our own (soft::SoftPainter) wherever the renderer is SDL's software one.
//  [X] Screenshot: the frame last drawn, read back before it is presented.
//  [X] Background pause: minimised, hidden or unfocused, Frame waits and the clock stands still;
//      the frame it comes back on carries Key::CameBack.
//  [X] Back key: Escape, and Android's back button.
//  [X] Sound: SDL_mixer; without a sound device the game runs on silent.
//  [X] URLs: SDL_OpenURL, in the system browser.
// Missing features:
//  (none of those the other backends list)

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/sdl/draw_list_painter.h"
#include "platform/sdl/font_set.h"
#include "platform/sdl/frame_clock.h"
#include "platform/sdl/image_textures.h"
#include "platform/sdl/input_translator.h"
#include "platform/sdl/mixer_audio.h"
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
    const MixerAudio& Mixer() const { return audio_; }

private:
    void Handle(const SDL_Event& event);
    bool Away() const { return !focused_ || minimised_; }
    // Blocks until the window is back or the game is closed; the clock stands still meanwhile.
    void WaitUntilBack();
    void PresentPending();
    // Draws the list with the CPU painter into a texture the size of the game area and shows that.
    void DrawWithCpu(const DrawList& list);

    int width_ = 540, height_ = 960;
    bool sdlUp_ = false;
    bool ttfUp_ = false;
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
    TexturePtr canvas_;  // what the CPU painter draws into
    int canvasWidth_ = 0, canvasHeight_ = 0;
    PaintStats lastPaint_;
    MixerAudio audio_;
    SdlUrlOpener urls_;
    InputTranslator translator_;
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
