/*
 * Passes the address to SDL, whose nonzero result means failure; the caller isn't told.
 */
#include "platform/sdl/sdl_url_opener.h"

#include <SDL.h>

#include "platform/log.h"

namespace cr::sdl {

void SdlUrlOpener::Open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) log::Line("cannot open " + url + ": " + SDL_GetError());
}

}  // namespace cr::sdl
