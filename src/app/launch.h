#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/scene/application.h"

namespace CLI {
class App;
}

namespace Engine {
class GraphicsContext;
class InputFeed;
}  // namespace Engine

namespace Game {

/// How a run of the game is started: `academy`'s command line, which `playtest` shares.
struct LaunchOptions {
    std::filesystem::path dataFolder;  ///< Empty for the player's usual one.
    int width = 540, height = 960;     ///< The window, or the screen of a headless run.
    std::string experiment;            ///< Empty to let the game draw one.
    std::vector<std::pair<std::string, std::string>> settings;
    std::filesystem::path contentFolder;  ///< Empty for the one that came with the program.
    std::string link;                     ///< The deep link it was launched with, or empty.
};

/// Adds `academy`'s options to a command line, to be read into `options`.
void AddLaunchOptions(CLI::App& cli, LaunchOptions& options);
/// Parses the command line. Prints help or the version and answers 0, or prints one line about a bad option and
/// answers 2; answers nothing when the program is to go on.
std::optional<int> ParseCommandLine(CLI::App& cli, int argc, const char* const* argv);

/// What a run gets from whoever drives it.
struct Surroundings {
    std::shared_ptr<Engine::IClock> clock;              ///< The system's when null.
    std::optional<std::uint64_t> seed;                  ///< Unpredictable when absent.
    std::shared_ptr<Engine::GraphicsContext> graphics;  ///< Nothing is drawn without one.
    /// Where sound goes; the system's device, opened on first use, by default.
    Engine::AudioSystem::Output audio = Engine::AudioSystem::Output::Device;
};

/// Puts the game together, the one way for every program: finds the content and the data folder, registers the
/// types, makes the application with the settings, and loads the start scene (the setting `startScene`, a resource of
/// the content or of the samples beside it). Throws `Engine::Error` with one line when it cannot; a start scene that
/// is missing is such a case. Checks the settings as `CheckSettings` does.
std::unique_ptr<Engine::Application> AssembleApplication(const LaunchOptions& options, Surroundings surroundings);

/// The folders that a run's resources and scenes are found in: the content, then the samples beside it when there are
/// any. Throws `Engine::IoError` when there is no content.
std::vector<std::filesystem::path> ContentFolders(const LaunchOptions& options);
/// Throws `Engine::OptionError` for a setting that the content's defaults do not name, or whose value is not of its
/// default's kind (a number, or true or false), and `Engine::ContentError` for a mistake in the defaults. Meant for
/// before anything else is started.
void CheckSettings(const LaunchOptions& options);

/// Lets the interface take the wheel where it scrolls something, so that it pinches only elsewhere.
void ConnectInput(Engine::InputFeed& feed);

/// The content that came with the program: the nearest folder `content` (or, in an installed copy,
/// `share/kelvane-academy/content`) with a `settings.yaml`, from the program's own folder upwards. Throws
/// `Engine::IoError` when there is none.
std::filesystem::path ShippedContentFolder();
/// `$XDG_DATA_HOME/kelvane-academy`, where `XDG_DATA_HOME` falls back to `~/.local/share`.
std::filesystem::path DefaultDataFolder();

}  // namespace Game
