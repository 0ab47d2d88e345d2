/*
 * Turns a command line into an application that is ready to run. `AddLaunchOptions` ties the
 * fields of a `LaunchOptions` to the parser by reference, `ParseCommandLine` fills them, and
 * `AssembleApplication` carries them over into the application's own options, so the
 * `LaunchOptions` must outlive the parsing. `ContentFolders` decides where resources come from,
 * both for the check of the settings and for the application, so the two look in the same places.
 * The assembly runs in a fixed order: folders and settings are checked before anything is written,
 * types are registered before the application is made, and services are in place before the start
 * scene loads.
 */
#include "app/launch.h"

#include <malloc.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/register_types.h"
#include "app/version.h"
#include "data/helpers/application_helper.h"
#include "engine/canvas/event_system.h"
#include "engine/content/content_node.h"
#include "engine/core/errors.h"
#include "engine/core/format.h"
#include "engine/platform/analytics_sdk.h"
#include "engine/platform/device.h"
#include "engine/platform/graphics_context.h"
#include "engine/platform/input_feed.h"
#include "engine/platform/preferences.h"
#include "engine/platform/social_sdk.h"
#include "engine/platform/web_view_host.h"
#include "engine/render/renderer.h"
#include "engine/scene/scenes.h"
#include "engine/scene/settings.h"
#include "services/analytics/game_analytics_controller.h"
#include "services/social/facebook_social_platform.h"

namespace Game {

namespace {

// A frame frees and takes back much memory; handing it to the system each time made frames several times slower.
constexpr int keptFreeMemory = 1 << 30;

// Cuts at the first equals sign, so a value may hold more of them: `a=b=c` gives `a` and `b=c`,
// and `a=` gives `a` with an empty value. `a` and `=b` are refused.
std::pair<std::string, std::string> SplitSetting(const std::string& text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        // A `ValidationError` is a kind of `ParseError`, so `ParseCommandLine` prints it and
        // answers 2.
        throw CLI::ValidationError("--setting", "'" + text + "' is not KEY=VALUE");
    }
    return {text.substr(0, equals), text.substr(equals + 1)};
}

/// Keeps the renderer on the screen's framebuffer and size, drawing only the frames whose picture is wanted.
struct ScreenLink {
    // The tie to the cameras phase. It is kept in an object handed to the application because
    // `ConnectRenderer` returns long before the first frame.
    Engine::Connection keeping;
};

void ConnectRenderer(Engine::Application& app, std::shared_ptr<Engine::GraphicsContext> graphics) {
    app.Provide<Engine::GraphicsContext>(graphics);
    Engine::Renderer& renderer = app.Service<Engine::Renderer>();
    const Engine::Vector2 size = graphics->PixelSize();
    renderer.Attach(graphics->ScreenFramebuffer(), static_cast<int>(size.x), static_cast<int>(size.y));
    // The callback holds the renderer and the screen by reference, so both have to live as long as
    // this connection.
    app.Provide<ScreenLink>(std::make_shared<ScreenLink>()).keeping =
        app.During(Engine::Phase::Cameras, [&renderer, &screen = *graphics] {
            renderer.drawEveryFrame = screen.WantsPicture();
            const Engine::Vector2 now = screen.PixelSize();
            // The size is compared in each cameras phase, since a window can be resized between
            // frames; the renderer is told only about a change.
            if (now != renderer.ScreenSize()) renderer.SetScreenSize(static_cast<int>(now.x), static_cast<int>(now.y));
        });
}

/// The desktop's answers to the outside services, and the analytics back ends and social platforms, which are listed
/// here rather than found. No notification service is listed: the desktop shows no reminders.
void ProvideServices(Engine::Application& app) {
    app.Provide<Kelvane::ApplicationIdentity>(std::make_shared<Kelvane::ApplicationIdentity>(
        Kelvane::ApplicationIdentity{"kelvane-academy", KELVANE_VERSION}));
    app.Provide<Engine::Device>(std::make_shared<Engine::DesktopDevice>());
    app.Provide<Engine::AnalyticsSdk>(std::make_shared<Engine::AnalyticsLog>());
    app.Provide<Engine::SocialSdk>(std::make_shared<Engine::OfflineSocialSdk>());
    app.Provide<Engine::WebViewHost>(std::make_shared<Engine::BrowserWebViewHost>());
    app.Service<Kelvane::Analytics::AnalyticsControllerRegistry>().Add<Kelvane::Analytics::GameAnalyticsController>();
    app.Service<Kelvane::Social::SocialPlatformRegistry>().Add<Kelvane::Social::FacebookSocialPlatform>();
}

}  // namespace

void AddLaunchOptions(CLI::App& cli, LaunchOptions& options) {
    cli.set_version_flag("--version", std::string(cli.get_name()) + " " + KELVANE_VERSION);
    // An option that is not given leaves its field as it was, so an empty folder later means the
    // default one.
    cli.add_option("--data-dir", options.dataFolder,
                   "Where progress is kept (default: $XDG_DATA_HOME/kelvane-academy)");
    cli.add_option_function<std::string>(
           "--size",
           [&options](const std::string& text) {
               int width = 0, height = 0;
               char x = 0, rest = 0;
               // The fourth conversion is there to catch trailing text: `540x960` converts three
               // items and passes, `540x960p` converts four and `540` one, and both are refused.
               // The count is tested first, so the other tests read values that were really
               // converted.
               if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || (x != 'x' && x != 'X') ||
                   width < 1 || height < 1 || width > 16384 || height > 16384) {
                   throw CLI::ValidationError("--size", "'" + text + "' is not WIDTHxHEIGHT in pixels");
               }
               // Written after the checks, so that a refused text changes neither number.
               options.width = width;
               options.height = height;
           },
           "The window's size, WxH (default: 540x960)")
        ->type_name("WxH");
    cli.add_option("--experiment", options.experiment, "Takes part in that experiment instead of drawing one");
    // One value for each `--setting`, gathered over repeats: `--setting a=1 --setting b=2 LINK`
    // delivers two texts, and `LINK` is left for the positional option instead of being taken as a
    // third.
    cli.add_option_function<std::vector<std::string>>(
           "--setting",
           [&options](const std::vector<std::string>& texts) {
               for (const std::string& text : texts) options.settings.push_back(SplitSetting(text));
           },
           "Overrides a setting of content/settings.yaml")
        ->type_name("KEY=VALUE")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    cli.add_option("--content", options.contentFolder, "The content to play (default: the one beside the program)");
    cli.add_option("LINK", options.link, "The deep link to launch with");
}

// Help and version are `ParseError`s too in CLI11, so their handlers have to stand before the
// general one; otherwise `--help` would be reported as a mistake.
std::optional<int> ParseCommandLine(CLI::App& cli, int argc, const char* const* argv) {
    try {
        cli.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::CallForVersion&) {
        std::cout << cli.version() << "\n";
        return 0;
    } catch (const CLI::ParseError& error) {
        std::cerr << cli.get_name() << ": " << error.what() << " (try --help)\n";
        return 2;
    }
}

// The callback captures nothing, so it does not tie the feed to the life of any object here.
void ConnectInput(Engine::InputFeed& feed) {
    feed.scrollsAt = [](Engine::Vector2 point) { return Engine::InputModule::ScrollsAt(point); };
}

std::filesystem::path ShippedContentFolder() {
    std::error_code failed;
    // When the link cannot be read, `failed` is set, the loop below is skipped and the error at
    // the end is thrown.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    // In the source tree the content is in a folder above the program; in an installed copy it is under share/.
    for (std::filesystem::path folder = program.parent_path(); !failed && !folder.empty();
         folder = folder.parent_path()) {
        // For a program in `/opt/k/bin` this tries `/opt/k/bin/content`,
        // `/opt/k/bin/share/kelvane-academy/content`, then the same two under `/opt/k`, and so on
        // upwards.
        for (const std::filesystem::path& content :
             {folder / "content", folder / "share" / "kelvane-academy" / "content"}) {
            std::error_code unreadable;
            // A folder that merely has the right name is passed over. With the error code, a
            // folder that cannot be read counts as a miss instead of throwing.
            if (std::filesystem::is_regular_file(content / "settings.yaml", unreadable)) return content;
        }
        // The root is its own parent, so its path never becomes empty; without this the walk would
        // not end. It comes after the search, so the root is looked in too.
        if (folder == folder.parent_path()) break;
    }
    throw Engine::IoError("No content beside the program: give it with --content");
}

std::filesystem::path DefaultDataFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as unset, here and for `HOME` below.
    if (dataHome && *dataHome) return std::filesystem::path(dataHome) / "kelvane-academy";
    const char* home = std::getenv("HOME");
    if (!home || !*home) throw Engine::IoError("No data folder: neither XDG_DATA_HOME nor HOME is set");
    return std::filesystem::path(home) / ".local" / "share" / "kelvane-academy";
}

std::vector<std::filesystem::path> ContentFolders(const LaunchOptions& options) {
    const std::filesystem::path content =
        options.contentFolder.empty() ? ShippedContentFolder() : std::filesystem::absolute(options.contentFolder);
    if (!std::filesystem::is_directory(content)) throw Engine::IoError("No content folder " + content.string());
    // The content stands before the samples, and `CheckSettings` relies on that order when it
    // stops at the first folder with defaults.
    std::vector<std::filesystem::path> folders{content};
    if (std::filesystem::is_directory(content.parent_path() / "samples"))
        folders.push_back(content.parent_path() / "samples");
    return folders;
}

void CheckSettings(const LaunchOptions& options) {
    // The defaults are those of the first folder with them, as the application finds its resources.
    Engine::ContentNode defaults;
    for (const std::filesystem::path& folder : ContentFolders(options)) {
        std::error_code unreadable;
        if (!std::filesystem::is_regular_file(folder / "settings.yaml", unreadable)) continue;
        std::ifstream file(folder / "settings.yaml", std::ios::binary);
        defaults =
            Engine::ContentNode::ParseYaml(std::string(std::istreambuf_iterator<char>(file), {}), "settings.yaml");
        break;
    }
    for (const auto& [key, value] : options.settings) {
        const Engine::ContentNode* fallback = defaults.Find(key);
        if (!fallback || !fallback->IsScalar()) throw Engine::OptionError("--setting: there is no setting " + key);
        // The value is read as the game reads it, as the kind of its default: a number, a flag, or else a text.
        Engine::Settings given;
        // A scratch `Settings` with this one key, so the reading below can fail without touching
        // anything the game uses.
        given.Set(key, value);
        try {
            // With a default of `3`, the value `abc` fails as a number; with a default of `true`
            // it fails as a flag; with a default of `blue` it passes, since any text will do. The
            // number is tried first.
            if (Engine::ParseDouble(fallback->text)) {
                given.Number(key);
            } else if (Engine::ParseBool(fallback->text)) {
                given.Flag(key);
            }
        } catch (const Engine::FormatError& error) {
            // Turned into an `OptionError` so that `main` ends with the status of a bad command
            // line.
            throw Engine::OptionError(fmt::format("--setting: {}", error.what()));
        }
    }
}

std::unique_ptr<Engine::Application> AssembleApplication(const LaunchOptions& options, Surroundings surroundings) {
    // Acts on the whole process: the C library gives free memory at the top of the heap back once
    // it exceeds this, here 1 GiB.
    mallopt(M_TRIM_THRESHOLD, keptFreeMemory);

    Engine::Application::Options made;
    made.contentFolders = ContentFolders(options);
    // Stands before the data folder is made, so a mistyped setting leaves no folder behind.
    CheckSettings(options);
    made.dataFolder = options.dataFolder.empty() ? DefaultDataFolder() : options.dataFolder;
    std::error_code failed;
    std::filesystem::create_directories(made.dataFolder, failed);
    // The error code is what counts, because `create_directories` also answers false for a folder
    // that was already there.
    if (failed)
        throw Engine::IoError(
            fmt::format("Cannot make the data folder {}: {}", made.dataFolder.string(), failed.message()));

    made.settings = options.settings;
    // The later parts of the start-up read these as settings, like everything else a run is started with.
    if (!options.experiment.empty()) made.settings.emplace_back("experiment", options.experiment);
    if (!options.link.empty()) made.settings.emplace_back("launchLink", options.link);
    made.clock = std::move(surroundings.clock);
    made.seed = surroundings.seed;

    // Has to precede the loading of the start scene, whose content refers to these types.
    RegisterAllTypes();
    auto app = std::make_unique<Engine::Application>(std::move(made));
    // Takes the data folder for this run alone and reads the progress, before anything can change it: a second copy
    // of the game on the same folder stops here.
    app->Service<Engine::Preferences>();
    ProvideServices(*app);
    if (surroundings.graphics) ConnectRenderer(*app, std::move(surroundings.graphics));
    // For the device the application is left to its own audio system; any other output is put in
    // place here, before the scene can play a sound.
    if (surroundings.audio != Engine::AudioSystem::Output::Device) {
        app->Provide<Engine::AudioSystem>(std::make_shared<Engine::AudioSystem>(surroundings.audio));
    }

    // Read from the application's settings and not from the options, so the content's default
    // applies unless `--setting startScene=...` replaces it.
    const std::string start = app->GetSettings().Text("startScene");
    if (start.empty()) throw Engine::ArgumentError("No start scene: the setting startScene is empty");
    if (!app->GetScenes().Load(start))
        throw Engine::KeyNotFoundError("No scene " + start + " in the content or the samples");
    return app;
}

}  // namespace Game
