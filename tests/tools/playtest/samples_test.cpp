#include <gmock/gmock.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "support/programs.h"

namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

/// The texts on screen at each `ui` of a run, in order, and its last `state`.
struct Played {
    std::vector<std::vector<std::string>> screens;
    nlohmann::json state;
};

/// Plays a sample through the playtest program by real taps, as CI does.
Played Play(const std::string& scene, const std::string& script, const std::string& options = {}) {
    const Testing::ProgramRun run = Testing::RunProgram((Testing::ProgramFolder() / "playtest").string() + " --scene " +
                                                            scene + " --epoch 1800000000 " + options + " -",
                                                        script);
    EXPECT_EQ(run.status, 0) << run.err;
    Played played;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json answer = nlohmann::json::parse(line);
        if (answer.contains("texts")) {
            std::vector<std::string> texts;
            for (const auto& text : answer["texts"]) texts.push_back(text["text"]);
            played.screens.push_back(std::move(texts));
        } else {
            played.state = answer;
        }
    }
    EXPECT_EQ(played.state.value("errors", -1), 0) << run.err;
    return played;
}

TEST(SamplesTest, TheIncrementalMiniGameScoresCollectsUpgradesLevelsUpAndPaysForTimeAway) {
    const Played played = Play("incremental", R"(
wait 1
# A round of six seconds scores about 120, which pays 72 coins.
tap 270 600
wait 6
tap 270 600
wait 2.5
ui
tap collect
wait 0.5
tap Speed
wait 0.5
ui
# A round that reaches the target of 500 levels up once collected.
tap 270 600
wait 26
tap 270 600
tap 270 600
tap collect
wait 2
ui
tap close
away 600
wait 0.5
ui
tap collect
wait 0.5
state
)");
    ASSERT_EQ(played.screens.size(), 4u);
    EXPECT_THAT(played.screens[0], Contains("Collect"));
    EXPECT_THAT(played.screens[0], Contains("New best!"));
    EXPECT_THAT(played.screens[1], Contains("Level 2"));
    EXPECT_THAT(played.screens[1], Not(Contains("Collect")));
    EXPECT_THAT(played.screens[2], Contains("Level up!"));
    EXPECT_THAT(played.screens[2], Contains("Coins +3%"));
    EXPECT_THAT(played.screens[3], Contains("Welcome back!"));
    EXPECT_THAT(played.screens[3], Contains("Earned while you were away"));
}

TEST(SamplesTest, TheRoundBasedFlowStartsPausesEndsContinuesAndRestartsAfterAFinishedLevel) {
    const Played played = Play("rounds", R"(
wait 1
tap tap
tap tap
tap tap
tap start
wait 3
tap pause
wait 1
ui
tap pause
wait 1
tap fail
wait 0.5
ui
tap start
wait 2
tap fail
wait 0.5
ui
tap continue
wait 6
ui
tap finish
wait 0.5
ui
wait 3
ui
state
)",
                               "--setting developmentRun=true");
    ASSERT_EQ(played.screens.size(), 6u);
    EXPECT_THAT(played.screens[0], Contains("Paused"));
    EXPECT_THAT(played.screens[0], Contains("30"));
    EXPECT_THAT(played.screens[1], Contains("New record!"));
    EXPECT_THAT(played.screens[2], Contains("Keep going?"));
    // Continued, the round goes on from its score.
    EXPECT_THAT(played.screens[3], Contains("Finish"));
    EXPECT_THAT(played.screens[4], Contains("Level complete!"));
    EXPECT_THAT(played.screens[5], Contains("Give up"));
}

}  // namespace
