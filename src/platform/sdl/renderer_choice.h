#pragma once
// Which renderer draws the window. With a GPU, SDL's accelerated renderer and the triangle painter;
// without one, SDL's accelerated renderer is OpenGL drawn by the CPU (Mesa's llvmpipe), some ten times
// slower than our CPU painter and with some 70 MB more of libraries in memory, so the CPU painter
// draws instead. `--renderer gpu` takes the accelerated renderer whatever it is.

#include <string>
#include <string_view>

#include <SDL.h>

namespace cr::sdl {

// True when OpenGL here would certainly be drawn by the CPU, told without loading OpenGL: Mesa is
// told to (LIBGL_ALWAYS_SOFTWARE), or the X server offers no direct rendering (neither DRI3 nor DRI2)
// and is not NVIDIA's (NV-GLX), which is when Mesa falls back to its software rasteriser.
bool DisplayHasNoGpu(SDL_Window* window);
// The OpenGL renderer string of a renderer that draws with OpenGL (empty for any other).
std::string GlRendererOf(SDL_Renderer* renderer);
// Whether an OpenGL renderer string names one of Mesa's software rasterisers.
bool IsSoftwareGl(std::string_view glRenderer);

}  // namespace cr::sdl
