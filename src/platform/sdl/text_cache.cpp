/*
 * Turns strings into pixels and textures, keyed by everything that changes their look. Get and
 * Pixels both go through Find, which calls Render for a new key and stamps the entry with the
 * current frame. Get then builds the texture from the kept surface when first asked. EndFrame
 * advances the frame count and sweeps old entries; the pointers handed out lead into those
 * entries, so they end with them.
 */
#include "platform/sdl/text_cache.h"

#include <algorithm>

#include "platform/log.h"

namespace cr::sdl {
namespace {

int WrappedAlign(TextAlign a) {
    switch (a) {
        case TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlign::Center: break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

TextCache::Entry* TextCache::Find(const std::string& text, int pixelSize, bool bold, TextAlign align) {
    const bool lines = text.find('\n') != std::string::npos;
    // Single lines look the same under any alignment, so they share one entry.
    if (!lines) align = TextAlign::Left;
    key_.clear();
    key_ += std::to_string(pixelSize);
    key_ += bold ? 'b' : 'r';
    key_ += static_cast<char>('0' + static_cast<int>(align));
    // The text comes last, so a bar inside it can't be mistaken for this one: 24 px bold gives
    // "24b", the alignment digit, then "|" and the text.
    key_ += '|';
    key_ += text;
    auto [it, fresh] = entries_.try_emplace(key_);
    Entry& e = it->second;
    // Failed entries are stamped too, so one still asked for is neither swept nor retried.
    e.lastUsed = frame_;
    // A failed string keeps its empty entry, so it is tried (and logged) once, not every frame.
    if (fresh) Render(text, pixelSize, bold, align, e);
    return e.surface ? &e : nullptr;
}

const TextTexture* TextCache::Get(const std::string& text, int pixelSize, bool bold, TextAlign align) {
    Entry* e = Find(text, pixelSize, bold, align);
    if (!e || !renderer_) return nullptr;
    if (!e->texture) {
        e->texture.reset(SDL_CreateTextureFromSurface(renderer_, e->surface.get()));
        if (!e->texture) {
            log::Line("cannot make a texture of the text '" + text + "': " + SDL_GetError());
            // Without a surface, Find returns null for this key, to Pixels as well.
            e->surface.reset();  // not tried again every frame
            return nullptr;
        }
        SDL_SetTextureBlendMode(e->texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e->texture.get(), SDL_ScaleModeLinear);
        e->view = {e->texture.get(), e->surface->w, e->surface->h};
    }
    return &e->view;
}

const soft::TextPixels* TextCache::Pixels(const std::string& text, int pixelSize, bool bold, TextAlign align) {
    Entry* e = Find(text, pixelSize, bold, align);
    return e ? &e->pixels : nullptr;
}

// Fills the entry only on success; Find judges by the surface, not by this result.
bool TextCache::Render(const std::string& text, int pixelSize, bool bold, TextAlign align, Entry& e) {
    TTF_Font* font = fonts_->Get(pixelSize, bold);
    if (!font) {
        log::Line("cannot open the font at " + std::to_string(pixelSize) + " px: " + TTF_GetError());
        return false;
    }
    const SDL_Color white{255, 255, 255, 255};
    SurfacePtr surface;
    if (text.find('\n') != std::string::npos) {
        // The font keeps this setting, so it is set before each wrapped render. Wrap width 0
        // breaks only at newlines.
        TTF_SetFontWrappedAlign(font, WrappedAlign(align));
        surface.reset(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0));
    } else {
        surface.reset(TTF_RenderUTF8_Blended(font, text.c_str(), white));
    }
    ++renders_;
    if (!surface) {
        log::Line("cannot draw the text '" + text + "': " + TTF_GetError());
        return false;
    }
    // The CPU painter reads the pixels as 0xAARRGGBB words.
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        // The conversion finishes before reset frees the old surface.
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!surface) {
            log::Line("cannot convert the text '" + text + "': " + SDL_GetError());
            return false;
        }
    }
    e.surface = std::move(surface);
    // Shared by all caches, so a string rendered again gets a new serial.
    static std::uint64_t serials = 0;
    // Borrows the surface's memory. Pitch is in bytes and stride in 4-byte pixels: 256 becomes 64.
    e.pixels = {.serial = ++serials,
                .pixels = static_cast<const std::uint32_t*>(e.surface->pixels),
                .width = e.surface->w,
                .height = e.surface->h,
                .stride = e.surface->pitch / 4};
    return true;
}

void TextCache::EndFrame() {
    ++frame_;
    if (frame_ % 30 != 0) return;
    // Runs every 30th frame: an entry last used in frame 10 survives the sweep at 120 (age 110)
    // and goes at 150 (age 140).
    std::erase_if(entries_, [&](const auto& kv) { return frame_ - kv.second.lastUsed > KEEP_FRAMES; });
}

}  // namespace cr::sdl
