#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/launch.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "playtest/station_census.h"

namespace CLI {
class App;
}

namespace Game {
class IdleGameManager;
}

namespace Engine {
class HeadlessContext;
class SceneObject;
class InputFeed;
class VirtualClock;
}  // namespace Engine

namespace Playtest {

struct Options {
    Game::LaunchOptions launch;
    std::uint64_t seed = 0;
    std::optional<double> epoch;  ///< Seconds since 1970 on the wall clock at the start; now when absent.
    std::string scene;            ///< A sample to start in place of the game.
    std::string script = "-";     ///< A file, or "-" for standard input.
};

/// Adds `academy`'s options and the driver's own to a command line, to be read into `options`.
void AddOptions(CLI::App& cli, Options& options);

/// A command that could not be carried out. Its message says why, in one line.
struct CommandError : Engine::Error {
    using Error::Error;
};

/// Plays the game from a script, the way a person would, without a window: the application is put together as
/// `academy` does it, but on virtual clocks, one frame taking 1/60 s, and it draws only for a command that needs a
/// picture. Input goes through the same `InputFeed` as a window's. The JSON lines that commands answer with go to
/// `out`, one a line; nothing else does. Without a data folder it makes a temporary one, removed at the end.
class Driver {
public:
    static constexpr double frameSeconds = 1.0 / 60;

    /// Throws `Engine::Error` with one line when the game cannot be put together.
    Driver(Options options, std::ostream& out);
    ~Driver();

    /// Carries out the script's lines, one command a line with `#` comments, then quits. Answers the exit status: 0,
    /// or 1 for a command that could not be carried out, which stops the run and is reported on standard error with
    /// its line number; or, when the game's run failed, its status, with the reason.
    int Run(std::istream& script);
    /// Carries out one line; throws `CommandError`.
    void Execute(std::string_view line);
    /// Runs frames, unless the application has quit. Throws `Engine::Error` with the reason when the run fails.
    void Step(int frames = 1);

    Engine::Application& App() { return *app; }
    Engine::InputFeed& Feed() { return *feed; }
    Engine::VirtualClock& Clock() { return *clock; }
    /// True once the application has quit: the script ended or the game asked to.
    bool HasQuit() const { return quit; }
    /// Ends the run the normal way, if that has not happened.
    void Quit();

    // Input, as a person gives it. Points are on the screen, from the bottom left.

    Engine::Vector2 ScreenSize() const { return screenSize; }
    /// A finger down at `from`, moving to `to` over that many seconds, then lifted.
    void Touch(Engine::Vector2 from, Engine::Vector2 to, double seconds);
    /// Two fingers spreading (a factor above 1) or closing round the middle of the screen, over that many seconds.
    void Pinch(float factor, float seconds = 0.5f);
    /// Notches of the mouse wheel with the pointer there, as the window feeds them: positive ones zoom in.
    void Wheel(Engine::Vector2 at, float notches);
    void Back();
    /// Pauses, lets that many seconds pass on the clocks, and resumes. Throws `CommandError` for a time that would
    /// take the wall clock past the year 9999.
    void Away(double seconds);
    /// The centre of the first button that `ui` lists by that name, on the screen; or, when the name is the place
    /// last looked at, that place. Throws `CommandError` when a touch would reach neither.
    Engine::Vector2 TouchPoint(std::string_view name);
    /// Taps the first button that `ui` lists by that name; false when there is none.
    bool TapButtonIfShown(std::string_view name);
    /// Seconds on the wall clock since the start, away time included.
    double Elapsed() const;

private:
    struct Command;
    static const Command* FindCommand(std::string_view name);

    /// From pixels of a screenshot, from the top left, to those of the screen, from the bottom left.
    Engine::Vector2 ScreenPoint(std::string_view x, std::string_view y) const;
    void Wait(double seconds, bool real);
    /// Runs frames until every finger has lifted and the input fed has been shown, which should take about that many
    /// seconds; `CommandError` when it takes much longer.
    void StepUntilIdle(double seconds);
    /// Throws `CommandError` when that many seconds would take the wall clock past the year 9999.
    void CheckClockPasses(double seconds) const;
    void Ready();
    void Look(std::string_view place);
    /// Where a tap reaches a place: the middle of its tap collider on layer 14, else its foot.
    static Engine::Vector3 TapPoint(const Engine::SceneObject& place);
    /// Where the place looked at shows on the screen.
    std::optional<Engine::Vector2> PlaceOnScreen() const;
    /// The game's manager once its scene is set up; `CommandError` naming the command before or without one.
    Game::IdleGameManager& Manager(std::string_view what) const;
    /// Counts the purchases from launch, once the economy is there.
    void WatchPurchases();
    void Shot(const std::string& file);
    void State();
    /// Adds what was mixed in the last frame to what `sound` reports.
    void Listen();
    /// How loud the mix was since the last `sound`, or since the start.
    void Sound();
    void Bench(double seconds);
    void Answer(const std::string& json);

    Options options;
    std::ostream& out;
    std::filesystem::path temporaryData;
    std::shared_ptr<Engine::VirtualClock> clock;
    std::shared_ptr<Engine::HeadlessContext> graphics;
    std::string noGraphics;  ///< Why there is no context, when there is none.
    std::unique_ptr<Engine::InputFeed> feed;
    std::unique_ptr<Engine::Application> app;
    Engine::Vector2 screenSize;
    float dpi = 0;
    int errorsAtLaunch = 0;
    double startTime = 0;
    Engine::Ref<Engine::SceneObject> lookedAt;
    std::string lookedAtName;
    Engine::Connections purchaseWatch;
    int purchases = 0;
    StationCensus stations;
    struct Heard {
        double squares = 0, peak = 0;
        std::size_t samples = 0;
    } heard;
    bool watchingPurchases = false;
    bool quit = false;
};

}  // namespace Playtest
