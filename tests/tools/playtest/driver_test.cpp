/*
 * Feeds short scripts to the playtest driver and checks the three things that come out: the input
 * the app sees, the answers on the output stream, and the exit status. Most tests run the driver
 * in this process: Start builds it over a temporary content folder and records touches and back
 * presses in the UI event phase, and Run hands it the script. Options must be changed before Run,
 * since the driver is built from them there. The last test starts the real program instead, to
 * check its streams, options and exit codes.
 */
#include "playtest/driver.h"

#include <gmock/gmock.h>
#include <stb_image.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/platform/input.h"
#include "engine/platform/input_feed.h"
#include "engine/scene/clock.h"
#include "support/engine_test.h"
#include "support/programs.h"

namespace {

using namespace Engine;
using testing::ElementsAre;
using testing::HasSubstr;

// The starting time of the driver's clock, fixed so that the times in the answers can be compared
// as exact text.
constexpr double epoch = 1'800'000'000;

/// A driver on a content folder of its own, holding one empty scene, which records the touches of every frame.
class DriverTest : public testing::Test {
protected:
    // The folder holds the least the app can start from: the settings and the scene they name. The
    // clock and the seed are fixed as well, so that runs repeat.
    DriverTest() {
        std::ofstream(content.Path() / "settings.yaml") << "dpi: 0\nstartScene: stage\n";
        std::ofstream(content.Path() / "stage.yaml") << "name: Stage\n";
        options.launch.contentFolder = content.Path();
        options.launch.dataFolder = data.Path();
        options.epoch = epoch;
        options.seed = 3;
    }

    // The previous driver is destroyed before the next is built, so two never exist at once.
    // `out`, `frames` and `backFrames` are not cleared here; a test that runs several scripts has
    // to do so itself.
    Playtest::Driver& Start() {
        driver.reset();
        driver = std::make_unique<Playtest::Driver>(options, out);
        recording = driver->App().During(Phase::UiEvents, [this] {
            const auto touches = driver->App().Service<Input>().Touches();
            // Frames without touches are left out, so an index into `frames` is not a frame
            // number.
            if (!touches.empty()) frames.emplace_back(touches.begin(), touches.end());
            if (driver->App().Service<Input>().KeyPressed(Key::Back)) backFrames.push_back(Time().FrameCount());
        });
        return *driver;
    }

    int Run(const std::string& script) {
        std::istringstream lines(script);
        return Start().Run(lines);
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream text(out.str());
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }

    Testing::TemporaryFolder content, data;
    Playtest::Options options;
    std::ostringstream out;
    std::unique_ptr<Playtest::Driver> driver;
    Connection recording;
    std::vector<std::vector<Touch>> frames;
    std::vector<std::int64_t> backFrames;
};

// Positions are compared with a tolerance, because moved touches land on fractions such as
// 133.333.
MATCHER_P2(IsAt, phase, position, "") {
    return arg.phase == phase && glm::distance(arg.position, position) < 1e-3f;
}

TEST_F(DriverTest, TouchesGoInFromTheTopLeftAsFingers) {
    // The script also holds a comment, an empty line and leading spaces, none of which may count
    // as a command or cost a frame.
    ASSERT_EQ(Run("tap 10 20 # a comment\n\n   drag 100 100 200 300 0.05\nhold 5 6 0.1\n"), 0);
    // A frame for going down, one for each frame of movement or holding, and one for lifting.
    ASSERT_EQ(frames.size(), 2u + 5u + 8u);
    // Scripts count y from the top and touches from the bottom of the 960 high screen, so 20
    // becomes 940.
    EXPECT_THAT(frames[0], ElementsAre(IsAt(TouchPhase::Began, Vector2(10, 940))));
    EXPECT_THAT(frames[1], ElementsAre(IsAt(TouchPhase::Ended, Vector2(10, 940))));
    EXPECT_THAT(frames[2], ElementsAre(IsAt(TouchPhase::Began, Vector2(100, 860))));
    // One of three steps: x is 100 + 100 / 3, and y is 860 - 200 / 3. The third step reaches the
    // end point, and the finger then lifts there without moving further.
    EXPECT_THAT(frames[3], ElementsAre(IsAt(TouchPhase::Moved, Vector2(133.333f, 793.333f))));
    EXPECT_THAT(frames[5], ElementsAre(IsAt(TouchPhase::Moved, Vector2(200, 660))));
    EXPECT_THAT(frames[6], ElementsAre(IsAt(TouchPhase::Ended, Vector2(200, 660))));
    EXPECT_THAT(frames[7], ElementsAre(IsAt(TouchPhase::Began, Vector2(5, 954))));
    EXPECT_THAT(frames[8], ElementsAre(IsAt(TouchPhase::Stationary, Vector2(5, 954))));
    EXPECT_THAT(frames[14], ElementsAre(IsAt(TouchPhase::Ended, Vector2(5, 954))));
    EXPECT_EQ(driver->App().Time().FrameCount(), 15);
}

TEST_F(DriverTest, PinchWheelAndBackAreRealInputToo) {
    ASSERT_EQ(Run("pinch 2\npinch 0.5 0.2\nwheel 300 480 -1\nback\n"), 0);
    const auto spread = [](const std::vector<Touch>& f) { return glm::distance(f[0].position, f[1].position); };
    // Each gesture, from its fingers going down to their lifting.
    std::vector<std::vector<std::vector<Touch>>> gestures;
    for (const std::vector<Touch>& frame : frames) {
        ASSERT_EQ(frame.size(), 2u);
        // A frame with a finger going down opens a new gesture, which splits the flat list of
        // frames. The check after it fails if touches appear without having begun.
        if (frame[0].phase == TouchPhase::Began) gestures.emplace_back();
        ASSERT_FALSE(gestures.empty());
        gestures.back().push_back(frame);
    }
    struct Expected {
        float factor, seconds;
    };
    // The wheel is played as a pinch too: -1 notch shrinks the spread by one wheelFactor, over the
    // wheel's own hold time.
    const Expected expected[] = {{2, 0.5f}, {0.5f, 0.2f}, {1 / InputFeed::wheelFactor, InputFeed::wheelHoldSeconds}};
    ASSERT_EQ(gestures.size(), std::size(expected));
    for (std::size_t i = 0; i < gestures.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& gesture = gestures[i];
        EXPECT_EQ(gesture.back()[1].phase, TouchPhase::Ended);
        EXPECT_NEAR(spread(gesture.back()) / spread(gesture.front()), expected[i].factor, 1e-3);
        // A gesture of n frames spans n - 1 intervals of 1/60 second. The tolerance of one and a
        // half frames leaves room for rounding to whole frames.
        EXPECT_NEAR(static_cast<double>(gesture.size() - 1) / 60, expected[i].seconds, 1.5 / 60);
    }
    // The wheel zooms about the pointer.
    EXPECT_NEAR(glm::distance((gestures[2][0][0].position + gestures[2][0][1].position) / 2.f, Vector2(300, 480)), 0,
                1e-3f);
    // Back is seen in exactly one frame, the last one that ran, so the key does not stay down.
    EXPECT_THAT(backFrames, ElementsAre(driver->App().Time().FrameCount() - 1));
}

TEST_F(DriverTest, StateTellsTheClockAndWaitAndAwayMoveIt) {
    options.scene = "stage";
    // `wait 1` moves the clock by 1 and `away 3600` by 3600, which gives 1800000001 and then
    // 1800003601.
    ASSERT_EQ(Run("state\nwait 1\nstate\naway 3600\nstate\nwait 0.5 real\n"), 0);
    EXPECT_THAT(Lines(), ElementsAre(R"({"time":1800000000.0,"objects":1,"errors":0})",
                                     R"({"time":1800000001.0,"objects":1,"errors":0})",
                                     R"({"time":1800003601.0,"objects":1,"errors":0})"));
    // The two waits account for all the frames, 60 + 30, so `away` moves the clock without running
    // any. The app must also come out of it unpaused.
    EXPECT_EQ(driver->App().Time().FrameCount(), 90);
    EXPECT_FALSE(driver->App().IsPaused());
    EXPECT_TRUE(driver->HasQuit());
}

TEST_F(DriverTest, ACommandThatCannotBeCarriedOutStopsTheRun) {
    struct Case {
        const char* line;
        const char* says;
    };
    // Each case is one bad line with the message it must give. `tap 540 10` is just outside, since
    // a width of 540 ends at 539. `away 3e11` fits the clock as a number, but added to 1.8e9 it
    // passes the end of the year 9999, at about 2.534e11.
    for (const Case& c : {Case{"jump", "no such command: jump"}, Case{"tap", "tap: expected tap X Y, or tap NAME"},
                          Case{"tap Close", "tap: no button Close that a touch would reach"},
                          Case{"tap 540 10", "tap: 540 10 is outside the 540x960 screen"},
                          Case{"wait soon", "wait: seconds is not a number: 'soon'"},
                          Case{"wait -1", "wait: seconds cannot be negative"},
                          Case{"wait 1 later", "wait: the second word can only be 'real'"},
                          Case{"wait 1e308", "wait: 1e308 seconds is more than the clock can pass"},
                          Case{"away 1e15", "away: 1e15 seconds is more than the clock can pass"},
                          Case{"away 3e11", "away: 300000000000 seconds would take the clock past the year 9999"},
                          Case{"pinch 0", "pinch: the factor has to be above 0"},
                          Case{"wheel 10 20", "wheel: expected wheel X Y NOTCHES"},
                          Case{"shot /no/such/folder/a.png", "shot: cannot write /no/such/folder/a.png"}}) {
        SCOPED_TRACE(c.line);
        // Emptied for each case, because the stream goes on collecting across runs and the count
        // of lines below would grow.
        out.str("");
        frames.clear();
        testing::internal::CaptureStderr();
        // The bad command stands between two `state` lines: one answer shows that the first ran
        // and that the run stopped before the second. It also makes the reported line number 2.
        const int status = Run(fmt::format("state\n{}\nstate\n", c.line));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1);
        EXPECT_THAT(err, HasSubstr(fmt::format("playtest: line 2: {}", c.says)));
        EXPECT_EQ(Lines().size(), 1u);
        EXPECT_TRUE(driver->HasQuit());
    }
}

TEST_F(DriverTest, UiListsTextsOnScreenAndButtonsThatATouchReaches) {
    // Play is reachable; Hidden is covered by Cover, which is drawn after it; Greyed cannot be pressed; Away is off the
    // screen.
    std::ofstream(content.Path() / "panel.yaml") << R"(
objects:
  - { name: Events, components: { EventSystem: {}, InputModule: {} } }
  - name: Hud
    components: { RectTransform: {}, Canvas: {}, GraphicRaycaster: {} }
    children:
      - name: Title
        components:
          RectTransform: { anchorMin: [0, 1], anchorMax: [1, 1], pivot: [0.5, 1], sizeDelta: [0, 80] }
          Text: { text: "Hello", fontSize: 40 }
      - name: Play
        components:
          RectTransform: { anchorMin: [0, 0], anchorMax: [0, 0], pivot: [0, 0], anchoredPosition: [100, 100], sizeDelta: [200, 50] }
          Image: {}
          Button: {}
      - name: Hidden
        components:
          RectTransform: { anchorMin: [0, 0], anchorMax: [0, 0], pivot: [0, 0], anchoredPosition: [100, 300], sizeDelta: [200, 50] }
          Image: {}
          Button: {}
      - name: Cover
        components:
          RectTransform: { anchorMin: [0, 0], anchorMax: [0, 0], pivot: [0, 0], anchoredPosition: [50, 250], sizeDelta: [300, 150] }
          Image: {}
      - name: Greyed
        components:
          RectTransform: { anchorMin: [0, 0], anchorMax: [0, 0], pivot: [0, 0], anchoredPosition: [100, 500], sizeDelta: [200, 50] }
          Image: {}
          Button: { interactable: false }
      - name: Away
        components:
          RectTransform: { anchorMin: [0, 0], anchorMax: [0, 0], pivot: [0, 0], anchoredPosition: [900, 100], sizeDelta: [200, 50] }
          Image: {}
          Button: {}
)";
    // Plays this scene in place of the start scene named in the settings.
    options.scene = "panel";
    // The wait gives the scene some frames before it is listed. Play is then pressed once by its
    // bare name and once by its path, and both must find the same button.
    ASSERT_EQ(Run("wait 0.1\nui\ntap Play\nhold Hud/Play 0.1\n"), 0);
    ASSERT_EQ(Lines().size(), 1u);
    // Rectangles are given from the top left: Play sits 100 above the bottom and is 50 high, so
    // its top is at 960 - 100 - 50 = 810, and Greyed's is at 960 - 500 - 50 = 410. Greyed is
    // listed but marked as not enabled, while Hidden and Away are missing altogether.
    EXPECT_EQ(Lines()[0], R"({"texts":[{"text":"Hello","rect":[0.0,0.0,540.0,80.0]}],)"
                          R"("buttons":[{"name":"Hud/Play","rect":[100.0,810.0,200.0,50.0],"enabled":true},)"
                          R"({"name":"Hud/Greyed","rect":[100.0,410.0,200.0,50.0],"enabled":false}]})");
    // The taps went down at the button's centre.
    std::vector<Vector2> downs;
    for (const auto& frame : frames) {
        if (frame[0].phase == TouchPhase::Began) downs.push_back(frame[0].position);
    }
    // In touch coordinates, from the bottom left, the centre is 100 + 200 / 2 = 200 and 100 + 50 /
    // 2 = 125.
    EXPECT_THAT(downs, ElementsAre(Vector2(200, 125), Vector2(200, 125)));
}

TEST_F(DriverTest, ShotWritesThePictureOfTheScreen) {
    // A size other than the default 540x960, so the picture has to follow the launch options.
    options.launch.width = 120;
    options.launch.height = 200;
    const std::filesystem::path file = data.Path() / "screen.png";
    ASSERT_EQ(Run(fmt::format("shot {}\n", file.string())), 0);
    int width = 0, height = 0, channels = 0;
    // Reads the size from the file's header, so this checks the format and dimensions but not what
    // was drawn.
    ASSERT_TRUE(stbi_info(file.c_str(), &width, &height, &channels));
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 200);
}

TEST_F(DriverTest, BenchMeasuresFramesWithAndWithoutDrawing) {
    ASSERT_EQ(Run("bench 0.5\n"), 0);
    ASSERT_EQ(Lines().size(), 1u);
    const auto figures = nlohmann::json::parse(Lines()[0]);
    // Timings differ between machines, so the test checks that the figures are there and how they
    // relate, not their values.
    for (const char* key :
         {"characters", "simMs", "simMsP99", "frameMs", "drawCalls", "triangles", "allocationsPerFrame", "rssMiB"}) {
        EXPECT_TRUE(figures.contains(key)) << key;
    }
    EXPECT_GE(figures["simMsP99"].get<double>(), figures["simMs"].get<double>());
    EXPECT_GT(figures["rssMiB"].get<double>(), 1);
    // Half a second is 30 frames at 60 a second; the bench runs a further 120 on top.
    EXPECT_EQ(driver->App().Time().FrameCount(), 30 + 120);
}

// Runs the built program as a process of its own, which lets standard output, standard error and
// the exit status be told apart.
TEST(PlaytestProgramTest, StandardOutputCarriesOnlyTheAnswers) {
    Testing::TemporaryFolder content;
    std::ofstream(content.Path() / "settings.yaml") << "dpi: 0\nstartScene: stage\n";
    std::ofstream(content.Path() / "stage.yaml") << "name: Stage\n";
    const std::string program = fmt::format("{} --content {} --epoch 1800000000",
                                            (Testing::ProgramFolder() / "playtest").string(), content.Path().string());

    const Testing::ProgramRun run = Testing::RunProgram(program + " -", "state\nwait 1\nstate\nfly\nstate\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "{\"time\":1800000000.0,\"objects\":1,\"errors\":0}\n"
              "{\"time\":1800000001.0,\"objects\":1,\"errors\":0}\n");
    EXPECT_THAT(run.err, HasSubstr("playtest: line 4: no such command: fly"));

    // A script that cannot be opened gives status 2, as bad options do, whereas a scene that does
    // not exist gives 1, like a failed command.
    EXPECT_EQ(Testing::RunProgram(program + " /no/such/script").status, 2);
    // Without --content it plays the content beside it, and its samples.
    const Testing::ProgramRun shipped = Testing::RunProgram(
        (Testing::ProgramFolder() / "playtest").string() + " --scene canvas --epoch 1800000000 -", "state\n");
    EXPECT_EQ(shipped.status, 0) << shipped.err;
    EXPECT_THAT(shipped.out, testing::StartsWith("{\"time\":1800000000.0,"));
    EXPECT_EQ(Testing::RunProgram(program + " --scene nowhere -", "state\n").status, 1);
    // A bad option, a setting among them, is one line and status 2; the clock keeps to the calendar.
    for (const char* option :
         {"--epoch -1e18", "--epoch 1e300", "--epoch nan", "--setting frob=1", "--setting dpi=x"}) {
        const Testing::ProgramRun bad =
            Testing::RunProgram(fmt::format("{} --content {} {} -", (Testing::ProgramFolder() / "playtest").string(),
                                            content.Path().string(), option),
                                "state\n");
        EXPECT_EQ(bad.status, 2) << option;
        // The pattern has to match the whole text, so a second line of output would fail it.
        EXPECT_THAT(bad.err, testing::MatchesRegex("playtest: [^\n]+\n")) << option;
        EXPECT_EQ(bad.out, "") << option;
    }
    // Killed, it leaves what it answered before.
    const Testing::ProgramRun killed = Testing::RunProgram(program + " -", "state\nkill\nstate\n");
    EXPECT_EQ(killed.status, 128 + SIGKILL);
    EXPECT_EQ(killed.out, "{\"time\":1800000000.0,\"objects\":1,\"errors\":0}\n");
}

}  // namespace
