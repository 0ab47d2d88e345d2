/*
 * Feeds short scripts to the playtest driver and checks the JSON it prints, its exit status and
 * what it writes to std::cerr. Play builds a new driver for each script from the fixture's one set
 * of options, so runs within a test share the data folder, epoch and seed. The driver of the last
 * run stays alive after Play returns, which lets a test look into the live game as well as at the
 * printed states.
 */
#include "playtest/player.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "game/manager/idle_game_manager.h"
#include "playtest/driver.h"
#include "support/engine_test.h"

namespace {

using namespace Engine;
using testing::HasSubstr;

/// The shipped game, played by a script.
class PlayerTest : public testing::Test {
protected:
    PlayerTest() {
        options.launch.dataFolder = data.Path();
        // A fixed epoch and seed make runs repeatable; the monkey test relies on this when it
        // compares the clocks of two runs.
        options.epoch = 1'800'000'000;
        options.seed = 5;
        options.launch.experiment = "Control 1";
    }

    /// Runs the script and answers the `state` lines it printed.
    std::vector<nlohmann::json> Play(const std::string& script, int status = 0) {
        out.str({});
        // The old driver is destroyed before the new one is built. Assigning alone would construct
        // the second while the first still existed.
        driver.reset();
        driver = std::make_unique<Playtest::Driver>(options, out);
        std::istringstream lines(script);
        std::ostringstream errors;
        auto* old = std::cerr.rdbuf(errors.rdbuf());
        const int exit = driver->Run(lines);
        // Restored before `errors` goes out of scope, or std::cerr would keep writing to a
        // destroyed buffer.
        std::cerr.rdbuf(old);
        lastErrors = errors.str();
        EXPECT_EQ(exit, status) << lastErrors;
        std::vector<nlohmann::json> states;
        std::istringstream text(out.str());
        // Every printed line has to be JSON: parse throws on anything else, an empty line
        // included, and that fails the test.
        for (std::string line; std::getline(text, line);) states.push_back(nlohmann::json::parse(line));
        return states;
    }

    Testing::TemporaryFolder data;
    Playtest::Options options;
    std::ostringstream out;
    // Declared after the folder and the stream, so it is destroyed before them.
    std::unique_ptr<Playtest::Driver> driver;
    std::string lastErrors;
};

TEST_F(PlayerTest, ReadyWaitsForTheAcademyAndMoneyAndMaxBuyThroughTheEconomy) {
    const auto states = Play("ready\nstate\nmoney 1234.5\nstate\nmax\nstate\nwait 2\nstate\n");
    ASSERT_EQ(states.size(), 4u);
    const nlohmann::json& start = states[0];
    EXPECT_EQ(start["areas"].size(), 1u);
    EXPECT_EQ(start["purchases"], 0);
    EXPECT_EQ(start["experiment"], "Control 1");
    EXPECT_DOUBLE_EQ(states[1]["currency"].get<double>() - start["currency"].get<double>(), 1234.5);

    // Every area is open, everything is bought, and what it cost was handed over first.
    const nlohmann::json& maxed = states[2];
    EXPECT_GT(maxed["areas"].size(), 1u);
    EXPECT_GT(maxed["purchases"].get<int>(), static_cast<int>(maxed["areas"].size()));
    EXPECT_NEAR(maxed["currency"].get<double>(), states[1]["currency"].get<double>(), 1e-6);
    // Still findable because the fixture keeps the driver; an empty catalogue means `max` left
    // nothing to buy.
    auto& manager = *FindComponent<Game::IdleGameManager>(true);
    EXPECT_TRUE(Playtest::Catalogue(manager).empty());
    EXPECT_EQ(states[3]["errors"], 0);
}

TEST_F(PlayerTest, AutoplayBuysWhatItCanAffordAndNeverGoesIntoDebt) {
    const auto states = Play("ready\nautoplay 180\nstate\n");
    ASSERT_EQ(states.size(), 1u);
    const nlohmann::json& after = states[0];
    EXPECT_GT(after["purchases"].get<int>(), 0);
    EXPECT_GE(after["currency"].get<double>(), 0);
    EXPECT_FALSE(after["payments"].empty());
    EXPECT_EQ(after["errors"], 0);
}

TEST_F(PlayerTest, LookKnowsThePlacesAndTheGameCommandsWaitForTheGame) {
    Play("ready\nlook Entrance\n");
    Play("ready\nlook Nowhere\n", 1);
    EXPECT_THAT(lastErrors, HasSubstr("look: no place Nowhere"));
    // Without `ready` first, the command is refused and the run ends with status 1.
    Play("money 1\n", 1);
    EXPECT_THAT(lastErrors, HasSubstr("money: money needs the game set up"));
}

TEST_F(PlayerTest, TheMonkeyIsSeededAndBreaksNothing) {
    const auto first = Play("ready\nmonkey 40\nstate\n");
    const auto second = Play("ready\nmonkey 40\nstate\n");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0]["errors"], 0);
    // Both runs start at the same epoch with the same seed, so 40 monkey steps must take the clock
    // equally far.
    EXPECT_EQ(first[0]["time"], second[0]["time"]);
}

}  // namespace
