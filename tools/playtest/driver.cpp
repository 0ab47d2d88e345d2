/*
 * Runs a scripted session of the game on a virtual clock. Run reads the script line by line,
 * Execute splits a line into words and looks the first one up in FindCommand's table, and the
 * entry found there calls a method of Driver with the remaining words. Commands that need frames
 * go through Step, which advances the clock, hands the queued input to the application, runs one
 * frame and then collects sound, purchases and station samples. What was collected stays in the
 * Driver until a command such as `state` or `sound` writes it out as one JSON line. The `quit`
 * flag is shared by the loops: once it is set, Step runs no more frames and Run reads no further
 * commands.
 */
#include "playtest/driver.h"

#include <GLES3/gl3.h>
#include <stdlib.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <csignal>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/core/errors.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/headless_context.h"
#include "engine/platform/input_feed.h"
#include "engine/platform/screen.h"
#include "engine/platform/text_entry.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/scenes.h"
#include "engine/scene/settings.h"
#include "game/manager/idle_game_manager.h"
#include "game/world/building.h"
#include "game/world/buildings_controller.h"
#include "game/world/bus_stop.h"
#include "game/world/character.h"
#include "game/world/civilian.h"
#include "game/world/drag_camera.h"
#include "game/world/entrance.h"
#include "game/world/regiment_controller.h"
#include "idle/main_menu/main_menu_panel.h"
#include "playtest/measures.h"
#include "playtest/player.h"
#include "playtest/ui_listing.h"
#include "template/startup/logo_splash.h"

namespace Playtest {

using namespace Engine;

namespace {

// The pointer of scripted touches; a pinch has fingers of its own.
constexpr std::int64_t scriptFinger = 0;
// A pinch or a wheel whose fingers have not lifted after this long is stuck.
constexpr double longestPinch = 30;
// Seconds of frames that `ready` and `look` wait at most.
constexpr double longestStart = 120;
// That is 600 frames. Running out of them is no error in Look, which then simply returns, while
// Ready throws when its own time is up.
constexpr double longestLook = 10;
// The layer of the world's tap colliders.
constexpr int tapLayer = 14;
// The wall clock stays in the calendar's years 1 to 9999, in seconds since 1970; its ticks reach far beyond.
constexpr double earliestClock = -62'135'596'800, latestClock = 253'402'300'799;

// The whole word has to be a number: "2.5" and "1e3" pass, "5s" fails because the parse stops
// before the end. std::from_chars also reads "inf" and "nan", which the isfinite test turns away.
double Number(std::string_view text, std::string_view what) {
    double value = 0;
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failed != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        throw CommandError(fmt::format("{} is not a number: '{}'", what, text));
    }
    return value;
}

/// No more than the wall clock can pass, so that they always count in frames.
double Seconds(std::string_view text) {
    const double seconds = Number(text, "seconds");
    if (seconds < 0) throw CommandError(fmt::format("seconds cannot be negative: {}", text));
    // The span is 315,537,897,599 s, about 1.9e13 frames at 60 a second, which fits easily in the
    // 64 bits that Frames answers with.
    if (seconds > latestClock - earliestClock) {
        throw CommandError(fmt::format("{} seconds is more than the clock can pass", text));
    }
    return seconds;
}

// Rounds to the nearest frame: 0.5 s gives 30, 0.01 s gives 1, and 0.005 s gives 0, so a very
// short time can mean no frame at all.
std::int64_t Frames(double seconds) {
    return std::llround(seconds / Driver::frameSeconds);
}

std::filesystem::path MakeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "playtest-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so the string has to be writable and afterwards holds
    // the path of the folder that was made.
    if (!mkdtemp(pattern.data())) throw IoError("Cannot make a temporary data folder");
    return pattern;
}

}  // namespace

// The options are bound by reference and filled in when the command line is parsed, so `options`
// has to outlive that parse.
void AddOptions(CLI::App& cli, Options& options) {
    Game::AddLaunchOptions(cli, options.launch);
    cli.add_option("--seed", options.seed, "Seeds the random numbers (default: 0)");
    cli.add_option_function<double>(
           "--epoch",
           [&options](double seconds) {
               // Written as a negated range so that NaN, for which both comparisons are false, is
               // refused as well.
               if (!(seconds >= earliestClock && seconds <= latestClock)) {
                   throw CLI::ValidationError("--epoch", fmt::format("{} is not in the years 1 to 9999", seconds));
               }
               // Stored only when the option is given; otherwise the optional stays empty and the
               // constructor reads the system clock.
               options.epoch = seconds;
           },
           "The wall clock at the start, in seconds since 1970 (default: now)")
        ->type_name("SECONDS");
    cli.add_option("--scene", options.scene, "Starts the sample of that name instead of the game");
    cli.add_option("SCRIPT", options.script, "The script to play, or - for standard input")
        ->required()
        ->check([](const std::string& path) {
            // CLI11 takes an empty string from a check as a pass and other text as the error to
            // show.
            return path == "-" || std::filesystem::is_regular_file(path) ? std::string() : "no such script: " + path;
        });
    // The launch link comes before the script, so one positional alone is the script.
    cli.positionals_at_end();
}

// One row of the command table. `least` and `most` do not count the command's own name, and
// `usage` is what Execute shows when the count is wrong.
struct Driver::Command {
    std::string_view name;
    std::string_view usage;
    int least, most;  ///< Arguments.
    std::function<void(Driver&, std::span<const std::string_view>)> run;
};

const Driver::Command* Driver::FindCommand(std::string_view name) {
    using Arguments = std::span<const std::string_view>;
    // Built on the first call and kept for the rest of the program, so the pointers handed out
    // stay valid. The lambdas stand inside a member function, which lets them call Driver's
    // private methods.
    static const Command commands[] = {
        {"ready", "ready", 0, 0, [](Driver& d, Arguments) { d.Ready(); }},
        {"wait", "wait S [real]", 1, 2,
         [](Driver& d, Arguments a) {
             if (a.size() == 2 && a[1] != "real") throw CommandError("the second word can only be 'real'");
             d.Wait(Seconds(a[0]), a.size() == 2);
         }},
        {"tap", "tap X Y, or tap NAME", 1, 2,
         [](Driver& d, Arguments a) {
             // The number of words picks the form: two are pixels of a screenshot, one is the name
             // of a button or of the place last looked at. Names therefore cannot contain spaces.
             const Vector2 at = a.size() == 2 ? d.ScreenPoint(a[0], a[1]) : d.TouchPoint(a[0]);
             d.Touch(at, at, 0);
         }},
        {"hold", "hold X Y S, or hold NAME S", 2, 3,
         [](Driver& d, Arguments a) {
             const Vector2 at = a.size() == 3 ? d.ScreenPoint(a[0], a[1]) : d.TouchPoint(a[0]);
             // The time is the last word in both forms, so "hold 10 20 1.5" and "hold NAME 1.5"
             // both hold for 1.5 s.
             d.Touch(at, at, Seconds(a.back()));
         }},
        {"drag", "drag X1 Y1 X2 Y2 S", 5, 5,
         [](Driver& d, Arguments a) { d.Touch(d.ScreenPoint(a[0], a[1]), d.ScreenPoint(a[2], a[3]), Seconds(a[4])); }},
        {"pinch", "pinch FACTOR [S]", 1, 2,
         [](Driver& d, Arguments a) {
             const double factor = Number(a[0], "the factor");
             // Zero and negative factors are refused here; a factor between 0 and 1 closes the
             // fingers.
             if (factor <= 0) throw CommandError("the factor has to be above 0");
             d.Pinch(static_cast<float>(factor), a.size() == 2 ? static_cast<float>(Seconds(a[1])) : 0.5f);
         }},
        {"wheel", "wheel X Y NOTCHES", 3, 3,
         [](Driver& d, Arguments a) {
             d.Wheel(d.ScreenPoint(a[0], a[1]), static_cast<float>(Number(a[2], "the notches")));
         }},
        {"back", "back", 0, 0, [](Driver& d, Arguments) { d.Back(); }},
        {"look", "look PLACE", 1, 1, [](Driver& d, Arguments a) { d.Look(a[0]); }},
        {"away", "away S", 1, 1, [](Driver& d, Arguments a) { d.Away(Seconds(a[0])); }},
        {"money", "money AMOUNT", 1, 1,
         [](Driver& d, Arguments a) {
             // Parsed before the manager is looked up, so a malformed amount is reported even when
             // the game is not set up yet.
             const double amount = Number(a[0], "the amount");
             d.Manager("money").SetDebugMoney(amount);
             d.Step();
         }},
        {"max", "max", 0, 0,
         [](Driver& d, Arguments) {
             BuyEverything(d.Manager("max"));
             d.Step();
         }},
        {"autoplay", "autoplay S", 1, 1,
         [](Driver& d, Arguments a) { Autoplay(d, d.Manager("autoplay"), Seconds(a[0])); }},
        {"monkey", "monkey S", 1, 1, [](Driver& d, Arguments a) { Monkey(d, Seconds(a[0]), d.options.seed); }},
        {"shot", "shot FILE", 1, 1, [](Driver& d, Arguments a) { d.Shot(std::string(a[0])); }},
        {"kill", "kill", 0, 0,
         [](Driver& d, Arguments) {
             // SIGKILL cannot be caught: no destructor runs and no buffer is written out
             // afterwards, so the answers have to leave the stream first.
             d.out.flush();
             std::raise(SIGKILL);
         }},
        {"state", "state", 0, 0, [](Driver& d, Arguments) { d.State(); }},
        {"sound", "sound", 0, 0, [](Driver& d, Arguments) { d.Sound(); }},
        {"ui", "ui", 0, 0, [](Driver& d, Arguments) { d.Answer(UiListing::Take(d.screenSize).Json()); }},
        {"bench", "bench S", 1, 1, [](Driver& d, Arguments a) { d.Bench(Seconds(a[0])); }},
    };
    for (const Command& command : commands) {
        if (command.name == name) return &command;
    }
    return nullptr;
}

// Puts the run together in an order that matters: the data folder, settings, clock, graphics and
// input feed have to exist before the application is assembled from them, and the screen density
// comes last because it reads the application's settings.
Driver::Driver(Options givenOptions, std::ostream& out) : options(std::move(givenOptions)), out(out) {
    Game::LaunchOptions& launch = options.launch;
    // A folder made here is noted in temporaryData as well, which tells the destructor to delete
    // it. A folder given by the caller leaves temporaryData empty and is kept.
    if (launch.dataFolder.empty()) launch.dataFolder = temporaryData = MakeTemporaryFolder();
    if (!options.scene.empty()) launch.settings.emplace_back("startScene", options.scene);
    screenSize = {float(launch.width), float(launch.height)};

    const double epoch = options.epoch ? *options.epoch : ToSeconds(SystemClock().UtcNow().time_since_epoch());
    clock = std::make_shared<VirtualClock>(epoch);
    try {
        graphics = std::make_shared<HeadlessContext>(screenSize);
    } catch (const NotSupportedError& error) {
        // A machine without the needed graphics still gets a run: `graphics` stays null, and the
        // reason is kept for Shot to report.
        noGraphics = error.what();
        Log::Warning(fmt::format("No pictures in this run. {}", noGraphics));
    }
    feed = std::make_unique<InputFeed>();
    feed->SetScreenSize(screenSize);
    Game::ConnectInput(*feed);
    // Taken before the application is assembled, so errors logged while it starts count in what
    // `state` reports.
    errorsAtLaunch = Log::ErrorCount();
    // Sound is mixed into memory on the virtual clock, so that a run is the same on any machine and can be listened to.
    app = Game::AssembleApplication(
        launch, {.clock = clock, .seed = options.seed, .graphics = graphics, .audio = AudioSystem::Output::Loopback});
    dpi = ScreenDensity(screenSize, app->GetSettings().Number("dpi"));
    // The same value the virtual clock started from, so Elapsed begins at 0.
    startTime = epoch;
}

// The application quits and is destroyed while its graphics context is still held here, and the
// temporary folder goes last, when the application no longer exists to use it. The error_code form
// keeps a failed removal from throwing out of the destructor.
Driver::~Driver() {
    Quit();
    app.reset();
    graphics.reset();
    if (!temporaryData.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(temporaryData, ignored);
    }
}

void Driver::Quit() {
    if (quit) return;
    // Set before the call, so that a second Quit, even one made from within app->Quit, returns at
    // once.
    quit = true;
    app->Quit();
}

int Driver::Run(std::istream& script) {
    std::string line;
    // Blank and comment lines are counted too, so the number reported matches the script as an
    // editor shows it.
    for (int number = 1; std::getline(script, line) && !quit; ++number) {
        try {
            Execute(line);
        } catch (const Error& error) {
            // Does nothing after a failed run, because Step has already set `quit`. The
            // application's own failure is then looked at before the command's error, since its
            // status takes the place of 1.
            Quit();
            if (const auto& failure = app->Failed()) {
                std::cerr << "playtest: " << failure->reason << "\n";
                return failure->status;
            }
            std::cerr << "playtest: line " << number << ": " << error.what() << "\n";
            return 1;
        }
    }
    Quit();
    return 0;
}

void Driver::Execute(std::string_view line) {
    // A `#` cuts the line wherever it stands, even inside a word. "wait 2 # pause" becomes "wait 2
    // " and yields the words "wait" and "2"; without a `#` the whole line is kept.
    line = line.substr(0, line.find('#'));
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) break;
        // At the last word find_first_of answers npos, which the minimum turns into the end of the
        // line.
        const std::size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    if (words.empty()) return;
    const Command* command = FindCommand(words[0]);
    if (!command) throw CommandError(fmt::format("no such command: {}", words[0]));
    const int count = static_cast<int>(words.size()) - 1;
    if (count < command->least || count > command->most) {
        throw CommandError(fmt::format("{}: expected {}", command->name, command->usage));
    }
    try {
        command->run(*this, std::span(words).subspan(1));
    } catch (const CommandError& error) {
        // Puts the command's name in front of the reason. Only CommandError is caught, so the
        // error of a failed run passes through unchanged.
        throw CommandError(fmt::format("{}: {}", command->name, error.what()));
    }
}

// The order inside a frame matters: time moves first, then the screen and input are set, and only
// then does the application run. Listen follows because it collects what that frame mixed.
void Driver::Step(int frames) {
    Input& input = app->Service<Input>();
    for (int frame = 0; frame < frames && !quit; ++frame) {
        clock->Advance(frameSeconds);
        input.SetScreen(screenSize, dpi);
        feed->Fill(input, app->Time().RealTime(), &app->Service<TextEntry>());
        app->Step();
        if (app->Failed()) {
            // Marks the run as over before throwing, so that the later Quit does not call into an
            // application that has failed.
            quit = true;
            throw Error(app->Failed()->reason);
        }
        Listen();
        if (!watchingPurchases) WatchPurchases();
        // Only the game has stations to count; it is there once the purchases are watched.
        if (watchingPurchases) stations.Sample();
    }
}

double Driver::Elapsed() const {
    return ToSeconds(clock->UtcNow().time_since_epoch()) - startTime;
}

// Step calls this after each frame until the manager is set up. The flag is set once all five
// events are connected; connecting twice would count each purchase twice.
void Driver::WatchPurchases() {
    auto* manager = FindComponent<Game::IdleGameManager>(true);
    if (!manager || !manager->IsSetUp()) return;
    // Takes whatever arguments an event passes and ignores them, so one lambda serves events of
    // different signatures.
    const auto count = [this](auto&&...) { ++purchases; };
    purchaseWatch += manager->UpgradeHasChangedLevel.Add(count);
    purchaseWatch += manager->AreaUpgradeHasChangedLevel.Add(count);
    purchaseWatch += manager->AreaHasUnlocked.Add(count);
    purchaseWatch += manager->OrnamentLevelHasChanged.Add(count);
    purchaseWatch += manager->ZoneHasUnlocked.Add(count);
    watchingPurchases = true;
}

Vector3 Driver::TapPoint(const SceneObject& place) {
    // The middle of its tap collider, else its foot.
    for (const BoxCollider* collider : place.GetComponentsInChildren<BoxCollider>()) {
        if (collider->GetObject().Layer() == tapLayer) return collider->WorldBounds().centre;
    }
    return place.Position();
}

Game::IdleGameManager& Driver::Manager(std::string_view what) const {
    auto* manager = FindComponent<Game::IdleGameManager>(true);
    if (!manager || !manager->IsSceneSetUp()) {
        throw CommandError(fmt::format("{} needs the game set up: wait for it with 'ready'", what));
    }
    return *manager;
}

void Driver::Ready() {
    for (int frame = 0; !quit; ++frame) {
        // Without a manager, as in a scene that has none, the set-up test counts as met and only
        // the logo splash can hold the wait back.
        const auto* manager = FindComponent<Game::IdleGameManager>(true);
        // The game is ready once its academy is set up and its main menu is open over it and takes touches.
        const bool setUp = !manager || (manager->IsSceneSetUp() && manager->GetMainMenuPanel() &&
                                        !UiListing::Take(screenSize).buttons.empty());
        // At least one frame has to run first, so that a scene not yet started is not taken for a
        // ready one.
        if (frame > 0 && setUp && FindComponents<Template::LogoSplash>().empty()) return;
        if (frame > Frames(longestStart)) {
            throw CommandError(fmt::format("the game was not ready after {} s", longestStart));
        }
        Step();
    }
}

// Moves the object the camera follows to stand over the place, then runs frames until the view
// settles. The place is remembered, so that TouchPoint accepts its name afterwards.
void Driver::Look(std::string_view place) {
    auto* manager = FindComponent<Game::IdleGameManager>(true);
    const Game::BuildingsController* buildings = manager ? manager->GetBuildingsController() : nullptr;
    auto* camera = FindComponent<Game::DragCameraController>();
    if (!buildings || !camera || !camera->MainFollow()) throw CommandError("there is no academy to look at yet");

    SceneObject* target = nullptr;
    if (const std::optional<Template::AreaId> area = Template::FindArea(place)) {
        if (const Game::Building* building = buildings->GetBuildingById(*area)) target = &building->GetObject();
        // The entrance and the bus stop have getters of their own, whose result replaces whatever
        // the lookup by id gave.
        if (*area == Template::AreaId::Entrance && buildings->GetEntrance()) {
            target = &buildings->GetEntrance()->GetObject();
        }
        if (*area == Template::AreaId::BusStop && buildings->GetBusStop()) {
            target = &buildings->GetBusStop()->GetObject();
        }
    } else if (place == "Management" || place == "Classes") {
        target = App().GetScenes().FindObject(place);
    }
    if (!target) throw CommandError(fmt::format("no place {}", place));

    camera->StopFollowing();
    const Vector3 at = TapPoint(*target);
    SceneObject& follow = *camera->MainFollow();
    // Only x and z are taken from the place; the followed object keeps its height.
    follow.SetPosition({at.x, follow.Position().y, at.z});
    // Set before the frames run, because PlaceOnScreen reads it in the loop below.
    lookedAt = target;
    lookedAtName = place;
    // Let the camera arrive: until the place stops moving on the screen.
    std::optional<Vector2> last;
    for (int frame = 0; frame < Frames(longestLook) && !quit; ++frame) {
        Step();
        const std::optional<Vector2> now = PlaceOnScreen();
        // Settled means less than a quarter of a pixel between two frames in a row. The first
        // frame has nothing to compare with, so at least two are run, and a frame without a screen
        // position starts the comparison afresh.
        if (now && last && glm::distance(*now, *last) < 0.25f) return;
        last = now;
    }
}

std::optional<Vector2> Driver::PlaceOnScreen() const {
    const SceneObject* place = lookedAt.Get();
    const Camera* camera = Camera::Main();
    if (!place || !camera) return std::nullopt;
    const Vector3 screen = camera->WorldToScreenPoint(TapPoint(*place));
    // A point level with the camera or behind it has no meaningful position on the screen. A point
    // in front may still lie beyond the edges, which TouchPoint checks for itself.
    if (screen.z <= 0) return std::nullopt;
    return Vector2{screen.x, screen.y};
}

// The range is checked on the pixels as given, before y is flipped. On a screen 800 high, a y of
// 100 becomes 700, and 800 itself is refused.
Vector2 Driver::ScreenPoint(std::string_view x, std::string_view y) const {
    const Vector2 point{static_cast<float>(Number(x, "X")), static_cast<float>(Number(y, "Y"))};
    if (point.x < 0 || point.y < 0 || point.x >= screenSize.x || point.y >= screenSize.y) {
        throw CommandError(fmt::format("{} {} is outside the {}x{} screen", x, y, screenSize.x, screenSize.y));
    }
    return {point.x, screenSize.y - point.y};
}

// Buttons come first, so a button with the same name as the place looked at wins. The listing
// measures y from the top, hence the flip. A disabled button is still accepted here, unlike in
// TapButtonIfShown.
Vector2 Driver::TouchPoint(std::string_view name) {
    const UiListing listing = UiListing::Take(screenSize);
    if (const UiListing::Button* button = listing.FindButton(name)) {
        return {button->rect.Centre().x, screenSize.y - button->rect.Centre().y};
    }
    if (!lookedAtName.empty() && name == lookedAtName) {
        const std::optional<Vector2> place = PlaceOnScreen();
        const bool onScreen =
            place && place->x >= 0 && place->y >= 0 && place->x < screenSize.x && place->y < screenSize.y;
        if (!onScreen) throw CommandError(fmt::format("{} is not on the screen", name));
        return *place;
    }
    throw CommandError(fmt::format("no button {} that a touch would reach", name));
}

// Also answers false for a button that is listed but disabled, without running a frame.
bool Driver::TapButtonIfShown(std::string_view name) {
    const UiListing listing = UiListing::Take(screenSize);
    const UiListing::Button* button = listing.FindButton(name);
    if (!button || !button->enabled) return false;
    const Vector2 at{button->rect.Centre().x, screenSize.y - button->rect.Centre().y};
    Touch(at, at, 0);
    return true;
}

void Driver::Pinch(float factor, float seconds) {
    feed->Pinch(screenSize / 2.f, factor, seconds);
    StepUntilIdle(seconds);
}

void Driver::Wheel(Vector2 at, float notches) {
    feed->Wheel(at, notches);
    // Zooming out has negative notches, so the expected time uses their size.
    StepUntilIdle(InputFeed::wheelSeconds * std::abs(notches));
}

void Driver::StepUntilIdle(double seconds) {
    for (int frame = 0; !feed->IsIdle() && !quit; ++frame) {
        // The limit adds 30 s to the expected time: a pinch of 0.5 s may take up to 30.5 s, or
        // 1830 frames, before it counts as stuck.
        if (frame > Frames(seconds + longestPinch)) throw CommandError("the fingers never lifted");
        Step();
    }
}

void Driver::Back() {
    feed->PressKey(Key::Back);
    feed->ReleaseKey(Key::Back);
    Step(2);
}

// Takes one frame for the press, one for each move and one for the release, so a hold of 1 s runs
// 62 frames. With 0 seconds the loop is skipped, which also avoids dividing by zero; otherwise the
// last move lands exactly on `to`.
void Driver::Touch(Vector2 from, Vector2 to, double seconds) {
    feed->Press(scriptFinger, from);
    Step();
    const std::int64_t frames = Frames(seconds);
    for (std::int64_t frame = 1; frame <= frames; ++frame) {
        feed->Move(scriptFinger, Lerp(from, to, static_cast<float>(frame) / static_cast<float>(frames)));
        Step();
    }
    feed->Release(scriptFinger, to);
    Step();
}

void Driver::Wait(double seconds, bool real) {
    CheckClockPasses(seconds);
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t frames = Frames(seconds);
    for (std::int64_t frame = 1; frame <= frames && !quit; ++frame) {
        Step();
        // Each deadline is measured from the start, not from the previous frame, so delays do not
        // add up: frame 60 is due 1 s after the start. A frame that is already late does not
        // sleep.
        if (real) std::this_thread::sleep_until(start + std::chrono::duration<double>(frame * frameSeconds));
    }
}

void Driver::CheckClockPasses(double seconds) const {
    if (ToSeconds(clock->UtcNow().time_since_epoch()) + seconds > latestClock) {
        throw CommandError(fmt::format("{} seconds would take the clock past the year 9999", seconds));
    }
}

// The clock jumps in one go between pausing and resuming, and no frame runs in the meantime. The
// next frame comes with the next command that steps.
void Driver::Away(double seconds) {
    CheckClockPasses(seconds);
    app->SetPaused(true);
    clock->Advance(seconds);
    app->SetPaused(false);
}

void Driver::Shot(const std::string& file) {
    if (!graphics) throw CommandError(fmt::format("no pictures in this run. {}", noGraphics));
    // Asked for before the frame and withdrawn right after it, so that frame is drawn and later
    // ones go back to running without a picture.
    graphics->SetWantsPicture(true);
    Step();
    graphics->SetWantsPicture(false);
    try {
        app->Service<Renderer>().WriteScreenshot(file);
    } catch (const IoError&) {
        // Turned into a CommandError so that Execute puts the command's name in front of it.
        throw CommandError("cannot write " + file);
    }
}

// Keys appear in the order they are added, and those that do not apply are left out: without a
// manager only the time, objects and errors remain.
void Driver::State() {
    nlohmann::ordered_json state;
    std::optional<int> unpaid;  // only while the game runs
    state["time"] = std::round(ToSeconds(app->Clock().UtcNow().time_since_epoch()) * 1000) / 1000;
    // The game's figures, when the game runs.
    if (auto* manager = FindComponent<Game::IdleGameManager>(true)) {
        if (manager->IsSetUp()) {
            state["currency"] = manager->Currency();
            state["deferred"] = manager->DeferredCurrency();
            state["level"] = manager->Level();
            state["xp"] = manager->Xp();
            nlohmann::ordered_json areas = nlohmann::ordered_json::array();
            for (int index = 0; index < manager->AreaCount(); ++index) {
                const Template::AreaId area = manager->GetAreaIdByIndex(index);
                if (manager->GetAreaUnlocked(area)) areas.push_back(Template::AreaName(area));
            }
            state["areas"] = areas;
        }
        if (const Template::MainMenuPanel* panel = manager->GetMainMenuPanel()) {
            state["menu"] = EnumName(panel->CurrentMenuState());
        }
        if (auto* initialiser = FindComponent<Template::IdleTemplateInitialiser>(true)) {
            state["experiment"] = initialiser->CurrentExperiment().ModeName();
        }
        const std::vector<Game::Character*> people = FindComponents<Game::Character>();
        // The cast gives null for anyone who is not a Civilian, which counts as false. All other
        // characters are reported as trainees.
        const auto civilians = std::count_if(people.begin(), people.end(),
                                             [](Game::Character* one) { return dynamic_cast<Game::Civilian*>(one); });
        state["civilians"] = civilians;
        state["trainees"] = static_cast<std::ptrdiff_t>(people.size()) - civilians;
        // Bodies that stand inside one another, as a player sees them: those hidden by their station do not count.
        std::vector<Vector3> shown;
        for (const Game::Character* one : people) {
            if (one->IsVisible()) shown.push_back(one->GetObject().Position());
        }
        state["overlaps"] = CountCloserPairs(std::move(shown), 0.3f);
        state["payments"] = manager->WorldEconomy().Payments();
        int regiments = 0;
        // Giving it a value, even 0, is what makes `unpaid` and `stations` appear at the end.
        unpaid = 0;
        for (const Game::RegimentController* controller : FindComponents<Game::RegimentController>(true)) {
            regiments += controller->Graduated();
            *unpaid += controller->Unpaid();
        }
        state["regiments"] = regiments;
        state["purchases"] = purchases;
        if (manager->IsSceneSetUp()) {
            // The lowest price on sale, for telling how long a player waits with nothing it can afford.
            std::optional<double> cheapest;
            for (const Purchase& purchase : Catalogue(*manager)) {
                if (!cheapest || purchase.cost < *cheapest) cheapest = purchase.cost;
            }
            // Null when the catalogue is empty, so that nothing on sale cannot be mistaken for a
            // price of 0.
            state["cheapest"] = cheapest ? nlohmann::ordered_json(*cheapest) : nlohmann::ordered_json(nullptr);
        }
    }
    state["objects"] = app->GetScenes().ObjectCount();
    state["errors"] = Log::ErrorCount() - errorsAtLaunch;
    if (unpaid) {
        state["unpaid"] = *unpaid;
        state["stations"] = stations.Report();
    }
    Answer(state.dump());
}

// Step calls this after each frame that succeeds. Clearing the capture afterwards keeps a sample
// from being counted twice; without an audio service nothing is gathered.
void Driver::Listen() {
    AudioSystem* audio = app->FindService<AudioSystem>();
    if (!audio) return;
    for (const float sample : audio->Captured()) {
        heard.squares += static_cast<double>(sample) * sample;
        heard.peak = std::max(heard.peak, static_cast<double>(std::abs(sample)));
    }
    heard.samples += audio->Captured().size();
    audio->ClearCaptured();
}

void Driver::Sound() {
    const auto rounded = [](double value) { return std::round(value * 1e4) / 1e4; };
    nlohmann::ordered_json sound;
    // The root of the mean square: samples of 0.5 and -0.5 add up to 0.5 in squares, whose mean is
    // 0.25, giving a loudness of 0.5. With no samples it is 0 rather than 0 divided by 0.
    sound["loudness"] = rounded(heard.samples ? std::sqrt(heard.squares / static_cast<double>(heard.samples)) : 0);
    sound["peak"] = rounded(heard.peak);
    sound["seconds"] = rounded(static_cast<double>(heard.samples) / 2 / AudioSystem::loopbackRate);
    // Starts a new stretch, so the next `sound` covers only what is mixed from here on.
    heard = {};
    Answer(sound.dump());
}

void Driver::Bench(double seconds) {
    // The graphics pointer is null in a run without pictures.
    const BenchFigures figures = Measure(*this, Frames(seconds), graphics.get());
    Answer(figures.Json());
}

void Driver::Answer(const std::string& json) {
    out << json << "\n";
    // Flushed line by line, so that a program reading through a pipe has each answer before the
    // next command runs.
    out.flush();
}

}  // namespace Playtest
