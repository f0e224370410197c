/*
 * Builds the SDL backend and hands its ownership to the caller.
 */
#include "platform/sdl/sdl_factory.h"

#include "platform/sdl/sdl_backend.h"

namespace cr {

std::unique_ptr<Backend> CreateSdlBackend() { return std::make_unique<sdl::SdlBackend>(); }

}  // namespace cr
