// The only file that sees the X11 headers, whose macros (`None`, `Status`) clash with the engine's names.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdint>

namespace Engine {

std::uint64_t X11WindowId(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return info.info.x11.window;
}

}  // namespace Engine
