/*
 * Checks an address and hands it to the desktop's `xdg-open`. `Open` parses it and, for an address
 * from outside, compares its scheme with `outsideSchemes`; only then does it call the virtual
 * `Launch`, which starts the program without waiting for it to finish.
 */
#include "engine/platform/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/platform/uri.h"
#include "engine/scene/application.h"
#include "engine/scene/settings.h"

// POSIX has the program declare this itself. The child gets the same environment, which tells it
// the display.
extern char** environ;

namespace Engine {

UrlOpener::UrlOpener() : UrlOpener({"http", "https"}) {
    // The delegated constructor has already put http and https in the list; a setting that is no
    // absolute URI adds nothing.
    const std::optional<Uri> store = Uri::Parse(App().GetSettings().Text("storePageUrl"));
    if (store && store->IsAbsolute()) outsideSchemes.push_back(ToLowerAscii(store->Scheme()));
}

UrlOpener::UrlOpener(std::vector<std::string> schemes) : outsideSchemes(std::move(schemes)) {}

bool UrlOpener::Open(std::string_view address, Origin origin) {
    const std::optional<Uri> uri = Uri::Parse(address);
    if (!uri || !uri->IsAbsolute()) {
        Log::Warning(fmt::format("Not opened, since it is no absolute address: {}", address));
        return false;
    }
    if (origin == Origin::Outside && std::none_of(outsideSchemes.begin(), outsideSchemes.end(),
                                                  [&](const std::string& scheme) { return uri->HasScheme(scheme); })) {
        Log::Warning(fmt::format("Not opened, since an address from outside may not have the scheme {}: {}",
                                 uri->Scheme(), address));
        return false;
    }
    return Launch(*uri);
}

bool UrlOpener::Launch(const Uri& address) {
    std::string program = "xdg-open", argument = address.Text();
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // Zero means only that the program started; how it ends is not reported.
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0) {
        Log::Warning(fmt::format("No program could be started to open {}", address.Text()));
        return false;
    }
    // The opener returns at once or soon; waiting for it elsewhere keeps it from lingering as a zombie.
    std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
    return true;
}

}  // namespace Engine
