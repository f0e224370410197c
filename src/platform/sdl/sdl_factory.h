#pragma once
// The window backend's one entry point; nothing outside platform/sdl/ sees SDL.

#include <memory>

#include "platform/backend.h"

namespace cr {

std::unique_ptr<Backend> CreateSdlBackend();

}  // namespace cr
