/*
 * Settles the file for each weight in Open, then opens a font the first time Get is asked for its
 * pixel size and weight and keeps it in fonts_, so Open must come first and a pointer from Get is
 * good only until the next Open or Close.
 */
#include "platform/sdl/font_set.h"

#include <filesystem>

namespace cr::sdl {

bool FontSet::Open(const std::string& path, std::string& error) {
    fonts_.clear();
    if (path.empty()) {
        regular_ = DEFAULT_REGULAR;
        std::error_code ec;
        syntheticBold_ = !std::filesystem::exists(DEFAULT_BOLD, ec);
        bold_ = syntheticBold_ ? regular_ : DEFAULT_BOLD;
    } else {
        regular_ = bold_ = path;
        syntheticBold_ = true;
    }
    if (!Get(16, false)) {
        error = "cannot open the font '" + regular_ + "' (" + TTF_GetError() +
                "); install DejaVu Sans (fonts-dejavu-core) or name a TrueType font with --font FILE";
        return false;
    }
    return true;
}

TTF_Font* FontSet::Get(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    FontPtr font(TTF_OpenFont(bold ? bold_.c_str() : regular_.c_str(), pixelSize));
    if (!font) return nullptr;
    // The style belongs to the font object, so a made-up bold needs its own entry, even though
    // both weights load the same file.
    if (bold && syntheticBold_) TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
    TTF_Font* raw = font.get();
    fonts_.emplace(key, std::move(font));
    return raw;
}

}  // namespace cr::sdl
