#pragma once
// Reading back the frame just drawn (platform/draw/png_file.h saves it as a PNG).

#include <string>

#include <SDL.h>

#include "platform/draw/png_file.h"

namespace cr::sdl {

// The game's area of the frame (the letterboxed viewport, at window resolution), opaque. Must run
// before the frame is presented: after that the back buffer's content is undefined.
bool ReadFrame(SDL_Renderer* renderer, FramePixels& out, std::string& error);

}  // namespace cr::sdl
