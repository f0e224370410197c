#include "platform/sdl/sdl_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/log.h"
#include "platform/sdl/renderer_choice.h"

namespace cr::sdl {
namespace {

bool IsOffScreenDriver(std::string_view name) { return name == "offscreen" || name == "dummy"; }

// True unless SDL fell back to an off-screen driver that nobody named in SDL_VIDEODRIVER.
bool OffScreenAskedFor() {
    const char* current = SDL_GetCurrentVideoDriver();
    if (!current || !IsOffScreenDriver(current)) return true;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!asked) asked = std::getenv("SDL_VIDEODRIVER");
    return asked && std::string_view(asked).find(current) != std::string_view::npos;
}

}  // namespace

SdlBackend::SdlBackend(std::unique_ptr<TickSource> ticks)
    : ticks_(ticks ? std::move(ticks) : std::make_unique<PerformanceTicks>()), clock_(*ticks_) {}

SdlBackend::~SdlBackend() { Shutdown(); }

bool SdlBackend::Init(const BackendSettings& settings, std::string& error) {
    Shutdown();
    width_ = settings.width;
    height_ = settings.height;
    focused_ = true;
    minimised_ = closed_ = false;
    state_ = {};
    translator_ = {};
    clock_ = FrameClock(*ticks_);
    // The click that brings the window to the front is already the player's first tap.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Android's back button arrives as a key (Key::Back) instead of ending the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display: ") + SDL_GetError() +
                "; run with --headless, or set SDL_VIDEODRIVER=dummy to draw off screen";
        SDL_Quit();
        return false;
    }
    sdlUp_ = true;
    padsUp_ = false;  // started once the first frame is on screen (Frame)
    // Without a display SDL quietly falls back to drawing off screen; a player would see nothing, so
    // that is only right when asked for.
    if (!OffScreenAskedFor()) {
        error = "no display: there is no X11 or Wayland display to open a window on; "
                "run with --headless, or set SDL_VIDEODRIVER=dummy to draw off screen";
        Shutdown();
        return false;
    }
    if (TTF_Init() != 0) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        Shutdown();
        return false;
    }
    ttfUp_ = true;
    if (!fonts_.Open(settings.fontPath, error)) {
        Shutdown();
        return false;
    }

    window_.reset(SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width_, height_, SDL_WINDOW_RESIZABLE));
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError() +
                "; run with --headless, or set SDL_VIDEODRIVER=dummy to draw off screen";
        Shutdown();
        return false;
    }
    const Uint32 vsync = settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // The GPU draws unless asked not to, or unless OpenGL here is the CPU anyway (then our CPU painter
    // is far faster); `gpu` takes the accelerated renderer whatever it is.
    const bool gpu = settings.renderer == "gpu";
    bool accelerated = settings.renderer != "software";
    if (accelerated && !gpu && DisplayHasNoGpu(window_.get())) {
        log::Line("no GPU for this display: drawing with the CPU painter; --renderer gpu uses OpenGL anyway");
        accelerated = false;
    }
    if (accelerated) {
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | vsync));
        if (const std::string gl = gpu ? std::string() : GlRendererOf(renderer_.get()); IsSoftwareGl(gl)) {
            log::Line("OpenGL here is drawn by the CPU (" + gl + "): drawing with the CPU painter; --renderer gpu uses OpenGL anyway");
            renderer_.reset();
        }
    }
    // No GPU (or software asked for): SDL's software renderer, over the window's surface, which our CPU
    // painter draws into (or SDL's own rasteriser, kept to compare). SDL would otherwise emulate that
    // surface with an OpenGL texture where it can (on Mesa's software GL that costs 4 ms a frame under
    // Xvfb); the window system's own framebuffer (X11 shared memory) shows it for a tenth of that. An
    // SDL_FRAMEBUFFER_ACCELERATION set in the environment still wins.
    if (!renderer_) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE | vsync));
    }
    if (!renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        Shutdown();
        return false;
    }
    SDL_RenderSetLogicalSize(renderer_.get(), width_, height_);
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);

    textures_.emplace(renderer_.get());
    texts_.emplace(renderer_.get(), fonts_);
    batch_.emplace(renderer_.get());
    painter_.emplace(*batch_, *textures_, *texts_);
    SDL_RendererInfo info;
    if (settings.cpuPainter && SDL_GetRendererInfo(renderer_.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
        soft_.emplace(&*texts_);
    translator_.SetLogicalSize(width_, height_);
    audio_.Open();
    return true;
}

bool SdlBackend::Frame(InputState& input, float& deltaTime) {
    PresentPending();
    // Pads are welcome but not needed: without the subsystem the game plays on with keys and pointer.
    // Looking for them takes a millisecond, so it waits until the first frame is on screen; controllers
    // already plugged in arrive as "added" events on the first frames, like hot-plugged ones.
    if (!padsUp_ && drewAny_) {
        padsUp_ = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            log::Line(std::string("no game controllers: ") + SDL_GetError());
    }
    state_.NextFrame();
    SDL_Event e;
    while (!closed_ && SDL_PollEvent(&e)) {
        Handle(e);
        if (Away() && !closed_) WaitUntilBack();
    }
    state_.quit = closed_;
    input = state_;
    deltaTime = clock_.NextFrame();
    return !closed_;
}

void SdlBackend::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: closed_ = true; break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                if (!pads_.emplace(id, pad).second) SDL_GameControllerClose(pad);  // opened already
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (const auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
            }
            translator_.Apply(e, state_);
            break;
        case SDL_APP_WILLENTERBACKGROUND: minimised_ = true; break;
        case SDL_APP_DIDENTERFOREGROUND: minimised_ = false; break;
        case SDL_WINDOWEVENT:
            if (window_ && e.window.windowID != SDL_GetWindowID(window_.get())) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_MAXIMIZED: surfaceLost_ = true; break;
                case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    minimised_ = false;
                    surfaceLost_ = true;
                    break;
                default: break;
            }
            break;
        default:
            // Input that arrives while the game is away is not the player's; it is dropped.
            if (!Away()) translator_.Apply(e, state_);
            break;
    }
}

void SdlBackend::WaitUntilBack() {
    clock_.Pause();
    // A press held when the window went away is released there; the game hears it on return.
    translator_.Release(state_);
    inBackground_ = true;
    // The sound stands still with the game, as the music of a phone game in the background does.
    audio_.Suspend(true);
    SDL_Event e;
    while (Away() && !closed_) {
        if (SDL_WaitEvent(&e) == 0) break;  // the event system failed: better to run on than hang
        Handle(e);
    }
    inBackground_ = false;
    audio_.Suspend(false);
    clock_.Resume();
    // The game hears of the absence on the frame it comes back (it pauses a game in progress).
    if (!closed_) state_.PressKey(Key::CameBack);
}

void SdlBackend::Draw(const DrawList& list) {
    if (!renderer_) return;
    PresentPending();
    if (soft_) {
        DrawWithCpu(list);
    } else {
        const Color bg = list.background;
        const SDL_Color c = ToSdl(bg);
        SDL_SetRenderDrawColor(renderer_.get(), c.r, c.g, c.b, 255);
        SDL_RenderClear(renderer_.get());
        painter_->Paint(list);
        lastPaint_ = painter_->Stats();
    }
    textures_->EndFrame();
    texts_->EndFrame();
    framePending_ = true;
    drewAny_ = true;
}

void SdlBackend::DrawWithCpu(const DrawList& list) {
    lastPaint_ = {};
    SDL_Renderer* r = renderer_.get();
    // The game area in output pixels, where the letterbox puts it (as the screenshot reads it).
    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(r, &outputW, &outputH);
    SDL_Rect viewport;
    float sx = 1, sy = 1;
    SDL_RenderGetViewport(r, &viewport);
    SDL_RenderGetScale(r, &sx, &sy);
    SDL_Rect area{0, 0, std::min(outputW, static_cast<int>(std::floor(static_cast<float>(viewport.w) * sx))),
                  std::min(outputH, static_cast<int>(std::floor(static_cast<float>(viewport.h) * sy)))};
    if (area.w <= 0 || area.h <= 0) return;
    // The window is not high-DPI, so window and output pixels are the same.
    SDL_RenderLogicalToWindow(r, 0, 0, &area.x, &area.y);
    area.x = std::clamp(area.x, 0, outputW - area.w);
    area.y = std::clamp(area.y, 0, outputH - area.h);
    if (!PaintIntoWindow(list, area)) PaintThroughTexture(list, area, outputW, outputH);
    lastPaint_ = soft_->Stats();
    lastPaint_.drawCalls = 1;  // the frame goes up whole
}

bool SdlBackend::PaintIntoWindow(const DrawList& list, const SDL_Rect& area) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    // The painter's layout is 0x00RRGGBB in 32 bits; X11 and the off-screen drivers give that.
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGB888 || area.x + area.w > surface->w ||
        area.y + area.h > surface->h) {
        lastSurface_ = nullptr;
        return false;
    }
    const bool kept = !surfaceLost_ && surface == lastSurface_ && surface->pixels == lastSurfacePixels_ &&
                      SDL_RectEquals(&area, &lastArea_);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    if (!kept) {
        // Bars beside or above a game area that does not fill the window.
        if (area.w != surface->w || area.h != surface->h) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SetBudgetFor(area.w, area.h);
    }
    auto* pixels = static_cast<std::uint32_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(area.y) * (surface->pitch / 4) + area.x;
    soft::Canvas canvas{pixels, area.w, area.h, surface->pitch / 4, kept};
    soft_->Paint(list, canvas);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    lastSurface_ = surface;
    lastSurfacePixels_ = surface->pixels;
    lastArea_ = area;
    showSurface_ = true;
    showWhole_ = showWhole_ || !kept;
    if (!showWhole_)
        for (const soft::PixelRect& c : soft_->Changed())
            showRects_.push_back({area.x + c.x0, area.y + c.y0, c.x1 - c.x0, c.y1 - c.y0});
    surfaceLost_ = false;
    return true;
}

void SdlBackend::PaintThroughTexture(const DrawList& list, const SDL_Rect& area, int outputW, int outputH) {
    SDL_Renderer* r = renderer_.get();
    const int w = area.w, h = area.h;
    if (!canvas_ || w != canvasWidth_ || h != canvasHeight_) {
        // The window surface's own layout, so showing the frame is a plain copy.
        canvas_.reset(SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h));
        canvasWidth_ = w;
        canvasHeight_ = h;
        if (!canvas_) {
            log::Line(std::string("cannot make the frame's texture: ") + SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(canvas_.get(), SDL_BLENDMODE_NONE);
        SetBudgetFor(w, h);
    }
    if (!canvas_) return;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(canvas_.get(), nullptr, &pixels, &pitch) != 0) return;
    // A locked texture's pixels are not promised to be the last frame's: it is drawn whole.
    soft::Canvas canvas{static_cast<std::uint32_t*>(pixels), w, h, pitch / 4};
    soft_->Paint(list, canvas);
    SDL_UnlockTexture(canvas_.get());
    if (w != outputW || h != outputH) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
    }
    SDL_RenderCopy(r, canvas_.get(), nullptr, nullptr);
}

void SdlBackend::SetBudgetFor(int w, int h) {
    // A steady frame's stamps take about three frames' worth of pixels; room for twice that.
    soft_->SetBudget(std::max(soft::SoftPainter::DEFAULT_BUDGET,
                              std::size_t{6} * static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4));
}

void SdlBackend::PresentPending() {
    if (!framePending_ || !renderer_) return;
    framePending_ = false;
    if (!showSurface_) {
        SDL_RenderPresent(renderer_.get());
        return;
    }
    // Only what the frames since the last showing changed goes to the window system.
    if (showWhole_) SDL_UpdateWindowSurface(window_.get());
    else if (!showRects_.empty())
        SDL_UpdateWindowSurfaceRects(window_.get(), showRects_.data(), static_cast<int>(showRects_.size()));
    showSurface_ = showWhole_ = false;
    showRects_.clear();
}

bool SdlBackend::ReadLastFrame(FramePixels& out, std::string& error) {
    if (!renderer_) {
        error = "the window is not open";
        return false;
    }
    if (!drewAny_) {
        error = "nothing has been drawn yet";
        return false;
    }
    if (!framePending_) {
        error = "the frame was already shown; read it between Draw and the next Frame";
        return false;
    }
    return ReadFrame(renderer_.get(), out, error);
}

bool SdlBackend::SaveScreenshot(const std::string& path, std::string& error) {
    FramePixels frame;
    return ReadLastFrame(frame, error) && WritePng(path, frame, error);
}

std::uint32_t SdlBackend::WindowId() const { return window_ ? SDL_GetWindowID(window_.get()) : 0; }

std::string SdlBackend::RendererName() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_.get(), &info) != 0) return {};
    return info.name;
}

void SdlBackend::Shutdown() {
    // Everything made from the renderer, the fonts or the mixer goes before them, and they before SDL.
    soft_.reset();
    canvas_.reset();
    canvasWidth_ = canvasHeight_ = 0;
    lastSurface_ = nullptr;
    lastSurfacePixels_ = nullptr;
    surfaceLost_ = true;
    showSurface_ = showWhole_ = false;
    showRects_.clear();
    painter_.reset();
    batch_.reset();
    texts_.reset();
    textures_.reset();
    audio_.Close();
    for (const auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    fonts_.Close();
    renderer_.reset();
    window_.reset();
    framePending_ = drewAny_ = false;
    if (ttfUp_) TTF_Quit();
    ttfUp_ = false;
    if (sdlUp_) SDL_Quit();
    sdlUp_ = false;
}

}  // namespace cr::sdl
