#include <dlfcn.h>
#include <gmock/gmock.h>

#include <filesystem>

namespace {

/// The graphics driver is loaded and unloaded by the EGL library and keeps a few allocations for the life of the
/// process. Held here for good, it stays mapped when the leak checker looks, so its frames have names that the
/// suppressions can match; otherwise they show as unknown and every drawing test would report its leaks.
void KeepGraphicsDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    dlopen("libglapi.so.0", RTLD_NOW | RTLD_NODELETE);
    void* egl = dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
    Dl_info where{};
    if (!egl || !dladdr(dlsym(egl, "__egl_Main"), &where) || !where.dli_fname) return;
    // The drivers lie in a folder beside the EGL library.
    const std::filesystem::path drivers = std::filesystem::path(where.dli_fname).parent_path() / "dri";
    for (const char* name : {"swrast_dri.so", "kms_swrast_dri.so"}) {
        dlopen((drivers / name).c_str(), RTLD_NOW | RTLD_NODELETE);
    }
#endif
}

}  // namespace

int main(int argc, char** argv) {
    KeepGraphicsDriverLoaded();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
