#include "platform/sdl/renderer_choice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <dlfcn.h>

#include <SDL_syswm.h>

namespace cr::sdl {
namespace {

bool SetAndNotZero(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::string_view(v) != "0" && std::string_view(v) != "false";
}

// Whether the window's X server has the extension. SDL loads Xlib itself; it is asked through the
// copy SDL loaded rather than linked again.
bool HasExtension(Display* display, const char* name) {
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    static void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    static auto query = xlib ? reinterpret_cast<QueryExtension>(dlsym(xlib, "XQueryExtension")) : nullptr;
    int opcode = 0, event = 0, error = 0;
    // Unknown counts as present: only a server known to lack direct rendering skips OpenGL.
    return !query || query(display, name, &opcode, &event, &error) != 0;
}

}  // namespace

bool DisplayHasNoGpu(SDL_Window* window) {
    if (SetAndNotZero("LIBGL_ALWAYS_SOFTWARE")) return true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return false;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
        Display* d = info.info.x11.display;
        return !HasExtension(d, "DRI3") && !HasExtension(d, "DRI2") && !HasExtension(d, "NV-GLX");
    }
#endif
    return false;
}

std::string GlRendererOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).rfind("opengl", 0) != 0)
        return {};
    // SDL's OpenGL renderers leave their context current.
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned GL_RENDERER_NAME = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(GL_RENDERER_NAME) : nullptr;
    return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

bool IsSoftwareGl(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (std::string_view soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (lower.find(soft) != std::string::npos) return true;
    return false;
}

}  // namespace cr::sdl
