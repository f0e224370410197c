#include "platform/web/web_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/html5_webgl.h>
#include <nlohmann/json.hpp>

#include "platform/draw/item_transform.h"
#include "platform/log.h"
#include "platform/web/frame_capture.h"

namespace cr::web {
namespace {

// clang-format off
EM_JS(void, cr_web_viewport, (double* out), {
    HEAPF64[out >> 3] = window.innerWidth;
    HEAPF64[(out >> 3) + 1] = window.innerHeight;
    HEAPF64[(out >> 3) + 2] = window.devicePixelRatio || 1;
});

EM_JS(int, cr_web_element_rect, (const char* selector, double* out), {
    var e = document.querySelector(UTF8ToString(selector));
    if (!e) return 0;
    var r = e.getBoundingClientRect();
    HEAPF64[out >> 3] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
    return 1;
});
// The page's safe-area insets (CSS pixels: top, right, bottom, left), read off a probe padded by them.
EM_JS(void, cr_web_safe_insets, (double* out), {
    var probe = document.createElement("div");
    probe.style.cssText = "position:fixed;visibility:hidden;pointer-events:none;" +
        "padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)";
    document.body.appendChild(probe);
    var cs = getComputedStyle(probe);
    var sides = [cs.paddingTop, cs.paddingRight, cs.paddingBottom, cs.paddingLeft];
    for (var i = 0; i < 4; i++) HEAPF64[(out >> 3) + i] = parseFloat(sides[i]) || 0;
    document.body.removeChild(probe);
});
// The page's own item (LocalStoragePrefs leaves it alone); "" when there is none or storage is refused.
EM_JS(char*, cr_web_page_item_read, (const char* key), {
    var text = "";
    try { text = window.localStorage.getItem(UTF8ToString(key)) || ""; } catch (e) {}
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
EM_JS(void, cr_web_page_item_write, (const char* key, const char* text), {
    try { window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text)); } catch (e) {}
});
// clang-format on

// The remembered scale is kept with the screen it was found on, as JSON ({"screen": [1082, 2402],
// "scale": 0.512}): another screen (a rotated tablet, another window size) starts from every pixel again.
std::string ResolutionItem(int width, int height, double scale) {
    return nlohmann::json{{"screen", {width, height}}, {"scale", scale}}.dump();
}

double ReadResolutionItem(const std::string& text, int width, int height) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || j.value("screen", nlohmann::json()) != nlohmann::json{width, height}) return 0;
    const nlohmann::json scale = j.value("scale", nlohmann::json());
    if (!scale.is_number()) return 0;
    const double s = scale.get<double>();
    return s > 0 && s <= 1 ? s : 0;
}

}  // namespace

Box FitBox(double width, double height, double minAspect, double maxAspect) {
    if (width <= 0 || height <= 0) return {};
    const double aspect = width / height;
    if (aspect > maxAspect) return {height * maxAspect, height};
    if (aspect < minAspect) return {width, width / minAspect};
    return {width, height};
}

WebBackend::WebBackend(std::string canvasSelector) : selector_(std::move(canvasSelector)) {}

WebBackend::~WebBackend() { Shutdown(); }

bool WebBackend::Init(const BackendSettings&, std::string& error) {
    Shutdown();
    double view[3] = {0, 0, 1};
    cr_web_viewport(view);
    const Box box = FitBox(view[0], view[1], MIN_ASPECT, MAX_ASPECT);
    const double ratio = std::clamp(view[2], 1.0, MAX_PIXEL_RATIO);
    width_ = std::max(1, static_cast<int>(std::lround(box.width * ratio)));
    height_ = std::max(1, static_cast<int>(std::lround(box.height * ratio)));
    if (emscripten_set_canvas_element_size(selector_.c_str(), width_, height_) != EMSCRIPTEN_RESULT_SUCCESS) {
        error = "the page has no canvas " + selector_;
        return false;
    }
    // Never fewer pixels than CSS pixels: below that the picture turns blurred.
    governor_ = ResolutionGovernor(ResolutionSettings{.minScale = std::min(1.0, 1.0 / ratio)});
    savedScale_ = 0;
    if (adaptive_) {
        char* raw = cr_web_page_item_read(RESOLUTION_ITEM);
        savedScale_ = ReadResolutionItem(raw, width_, height_);
        std::free(raw);
        governor_.StartAt(savedScale_);
    }
    lastFrameMs_ = 0;
    bufferWidth_ = width_;
    bufferHeight_ = height_;
    SizeBuffer();
    emscripten_set_element_css_size(selector_.c_str(), box.width, box.height);
    {
        // The canvas is centred in the page; what of it the insets cover is cut off the safe area.
        double inset[4] = {0, 0, 0, 0};
        cr_web_safe_insets(inset);
        const double padX = (view[0] - box.width) * 0.5, padY = (view[1] - box.height) * 0.5;
        const double top = std::max(0.0, inset[0] - padY), bottom = std::max(0.0, inset[2] - padY);
        const double left = std::max(0.0, inset[3] - padX), right = std::max(0.0, inset[1] - padX);
        const double px = static_cast<double>(width_) / box.width;
        safe_ = {static_cast<float>(left * px), static_cast<float>(top * px),
                 static_cast<float>(std::max(1.0, box.width - left - right) * px),
                 static_cast<float>(std::max(1.0, box.height - top - bottom) * px)};
    }

    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    // Opaque, and no multisampling: every shape brings its own one-pixel soft rim.
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    // Only the one extension asked for below: turning on every one the browser has costs tens of
    // milliseconds at start on a phone, for extensions nothing here uses.
    attrs.enableExtensionsByDefault = EM_FALSE;
    attrs.majorVersion = 2;
    context_ = emscripten_webgl_create_context(selector_.c_str(), &attrs);
    if (context_ <= 0) {
        attrs.majorVersion = 1;
        context_ = emscripten_webgl_create_context(selector_.c_str(), &attrs);
    }
    if (context_ <= 0) {
        error = "this browser cannot draw with WebGL";
        context_ = 0;
        return false;
    }
    webglVersion_ = attrs.majorVersion;
    contextLost_ = false;
    if (!CreateGlObjects(error)) {
        Shutdown();
        return false;
    }
    emscripten_set_webglcontextlost_callback(selector_.c_str(), this, EM_FALSE, OnContextLost);
    emscripten_set_webglcontextrestored_callback(selector_.c_str(), this, EM_FALSE, OnContextRestored);

    input_.Attach(selector_.c_str());
    back_.Attach();
    audio_.Attach();
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnResize);
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) hidden_ = visibility.hidden;
    clock_ = {};
    PlaceCanvas();
    return true;
}

bool WebBackend::CreateGlObjects(std::string& error) {
    emscripten_webgl_make_context_current(context_);
    // Names from a lost context are dead; deleting them does nothing, so the caches simply start again.
    painter_.reset();
    texts_.reset();
    textures_.reset();
    batch_.reset();
    if (webglVersion_ == 1 && !emscripten_webgl_enable_extension(context_, "OES_element_index_uint")) {
        error = "this browser's WebGL 1 lacks 32-bit indices (OES_element_index_uint)";
        return false;
    }
    batch_.emplace();
    if (!batch_->Create(error)) {
        batch_.reset();
        return false;
    }
    textures_.emplace(&*batch_);
    texts_.emplace(&*batch_);
    painter_.emplace(*batch_, *textures_, *texts_);
    return true;
}

EM_BOOL WebBackend::OnContextLost(int, const void*, void* user) {
    static_cast<WebBackend*>(user)->contextLost_ = true;
    log::Line("the browser took the drawing context away; the game draws again when it is back");
    return EM_TRUE;  // asks the browser to give it back
}

EM_BOOL WebBackend::OnContextRestored(int, const void*, void* user) {
    auto* self = static_cast<WebBackend*>(user);
    std::string error;
    if (!self->CreateGlObjects(error)) {
        log::Line("cannot draw again after the context came back: " + error);
        return EM_FALSE;
    }
    self->contextLost_ = false;
    log::Line("the drawing context is back");
    return EM_FALSE;
}

void WebBackend::SizeBuffer() {
    const double scale = adaptive_ ? governor_.Scale() : 1.0;
    const int w = std::max(1, static_cast<int>(std::lround(width_ * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(height_ * scale)));
    if (w == bufferWidth_ && h == bufferHeight_) return;
    // The box on the page keeps its CSS size, so nothing on the page moves.
    if (emscripten_set_canvas_element_size(selector_.c_str(), w, h) != EMSCRIPTEN_RESULT_SUCCESS) return;
    bufferWidth_ = w;
    bufferHeight_ = h;
    log::Line("drawing " + std::to_string(w) + "x" + std::to_string(h) + " pixels for the screen's " +
              std::to_string(width_) + "x" + std::to_string(height_) +
              (governor_.Settled() ? " (settled: fewer pixels did not bring the frames on time)" : ""));
}

void WebBackend::PlaceCanvas() {
    double view[3] = {0, 0, 1};
    cr_web_viewport(view);
    // The game's aspect is fixed for the run, so the box keeps it and the page letterboxes the rest.
    const double aspect = static_cast<double>(width_) / static_cast<double>(height_);
    const Box box = FitBox(view[0], view[1], aspect, aspect);
    emscripten_set_element_css_size(selector_.c_str(), box.width, box.height);
    double rect[4] = {0, 0, box.width, box.height};
    cr_web_element_rect(selector_.c_str(), rect);
    left_ = rect[0];
    top_ = rect[1];
    cssWidth_ = rect[2] > 0 ? rect[2] : 1;
    cssHeight_ = rect[3] > 0 ? rect[3] : 1;
    input_.SetCanvas(width_, height_, left_, top_, cssWidth_, cssHeight_);
}

EM_BOOL WebBackend::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<WebBackend*>(user)->SetHidden(e->hidden);
    return EM_FALSE;
}

EM_BOOL WebBackend::OnResize(int, const EmscriptenUiEvent*, void* user) {
    static_cast<WebBackend*>(user)->PlaceCanvas();
    return EM_FALSE;
}

void WebBackend::SetHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    const double now = emscripten_get_now();
    if (hidden) {
        clock_.Pause(now);
        // A press held when the tab went away is released there; the game hears it on return.
        input_.Release();
    } else {
        clock_.Resume(now);
        cameBack_ = true;
        governor_.Restart();
        lastFrameMs_ = 0;
    }
    audio_.Suspend(hidden);
    log::Line(hidden ? "the tab is hidden: the game stands still" : "the tab is back: the game goes on");
}

bool WebBackend::Frame(InputState& input, float& deltaTime) {
    drewThisFrame_ = false;
    input_.TakeFrame(input);
    if (back_.TakePress()) input.PressKey(Key::Back);
    // The first frame after the tab was hidden tells the game (it pauses a game in progress).
    if (cameBack_ && !hidden_) {
        input.PressKey(Key::CameBack);
        cameBack_ = false;
    }
    input.quit = false;
    const double now = emscripten_get_now();
    if (adaptive_ && !hidden_) {
        if (lastFrameMs_ > 0 && governor_.AddFrame(now - lastFrameMs_)) SizeBuffer();
        lastFrameMs_ = now;
        const double keep = governor_.Remembered();
        if (keep > 0 && keep != savedScale_) {
            cr_web_page_item_write(RESOLUTION_ITEM, ResolutionItem(width_, height_, keep).c_str());
            savedScale_ = keep;
        }
    }
    deltaTime = hidden_ ? 0.0f : clock_.NextFrame(now);
    // The sounds of the frame before are in the mix by now; what is queued reaches them.
    if (!hidden_) audio_.Pump();
    return true;  // a page is closed by the browser, never from inside the game
}

void WebBackend::Draw(const DrawList& list) {
    if (!context_ || contextLost_ || !painter_) return;
    emscripten_webgl_make_context_current(context_);
    const Color bg = list.background;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    batch_->Begin(width_, height_, bufferWidth_, bufferHeight_);
    ScaleTexts();
    painter_->Paint(list);
    textures_->EndFrame();
    texts_->EndFrame();
    drewThisFrame_ = true;
}

void WebBackend::ScaleTexts() {
    texts_->SetScale(static_cast<float>(bufferWidth_) / static_cast<float>(width_),
                     static_cast<float>(bufferHeight_) / static_cast<float>(height_));
}

bool WebBackend::Prepare(const DrawList& list, double budgetMs) {
    if (!context_ || contextLost_ || !painter_ || list.pixelHeight <= 0 || list.orthographicSize <= 0) return true;
    emscripten_webgl_make_context_current(context_);
    const double until = emscripten_get_now() + budgetMs;
    // Made at the size the frames will draw them (the buffer may start smaller, from an earlier visit).
    ScaleTexts();
    const float pixelsPerUnit = ViewMapping::Of(list).pixelsPerUnit;
    for (; prepared_ < list.items.size(); ++prepared_) {
        if (emscripten_get_now() >= until) return false;
        const DrawItem& item = list.items[prepared_];
        if (item.kind == DrawKind::Text) {
            // At the size the painter asks for it, or it is made again when drawn.
            const int pixels = static_cast<int>(std::lround(item.fontSize * pixelsPerUnit));
            if (item.text && !item.text->empty() && pixels >= 1) texts_->Get(*item.text, pixels, item.bold, item.align);
        } else if ((item.kind == DrawKind::Sprite || item.kind == DrawKind::Image) && item.sprite &&
                   item.sprite->texture) {
            textures_->Get(*item.sprite->texture);
        }
    }
    prepared_ = 0;
    return true;
}

bool WebBackend::SaveScreenshot(const std::string& path, std::string& error) {
    if (!context_ || contextLost_) {
        error = "the canvas is not open";
        return false;
    }
    if (!drewThisFrame_) {
        error = "nothing was drawn in this animation frame; save right after Draw";
        return false;
    }
    FramePixels frame;
    return ReadFrame(bufferWidth_, bufferHeight_, frame, error) && WritePng(path, frame, error);
}

Vec2 WebBackend::ToClient(Vec2 screen) const {
    const double x = left_ + static_cast<double>(screen.x) * cssWidth_ / width_;
    const double y = top_ + (height_ - static_cast<double>(screen.y)) * cssHeight_ / height_;
    return {static_cast<float>(x), static_cast<float>(y)};
}

void WebBackend::Shutdown() {
    // Everything made in the context goes before it.
    if (context_) emscripten_webgl_make_context_current(context_);
    painter_.reset();
    texts_.reset();
    textures_.reset();
    batch_.reset();
    if (context_) {
        emscripten_webgl_destroy_context(context_);
        context_ = 0;
    }
    input_.Detach();
    drewThisFrame_ = false;
}

}  // namespace cr::web
