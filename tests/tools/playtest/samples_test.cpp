#include <gmock/gmock.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/render/png_file.h"
#include "support/engine_test.h"
#include "support/programs.h"
#include "tools/playtest/sample_play.h"

namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

using Played = Testing::PlayedSample;

Played Play(const std::string& scene, const std::string& script, const std::string& options = {}) {
    return Testing::PlaySample(scene, script, options);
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
    EXPECT_THAT(played.screens[0], Contains("72"));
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

/// A shot's pixels, read from the top left as the shot's own coordinates are.
class Picture {
public:
    explicit Picture(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        pixels = Engine::ReadPng(bytes, width, height);
    }
    Engine::Colour At(int x, int y) const {
        const std::uint32_t packed = pixels.at(static_cast<std::size_t>((height - 1 - y) * width + x));
        const auto channel = [&](int index) { return static_cast<float>((packed >> (8 * index)) & 0xFF) / 255; };
        return {channel(0), channel(1), channel(2), channel(3)};
    }

private:
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

TEST(SamplesTest, TheMediaSampleIsHeardMutesForGoodAndDrawsItsMeshesFilmAndCutscene) {
    Testing::TemporaryFolder data;
    const std::string folder = data.Path().string();
    const std::string dataOption = "--data-dir " + folder + "/data";
    const Played first = Play("media",
                              fmt::format(R"(
wait 0.5
sound
wait 1.5
shot {0}/cutscene.png
wait 1.5
sound
tap Music
sound
wait 0.5
sound
tap Play
wait 0.5
sound
tap Mute
tap Play
sound
wait 0.5
sound
shot {0}/shown.png
ui
state
)",
                                          folder),
                              dataOption);
    // The theme fades in from silence; muted, it stops at once, and the button's sound is heard until effects are
    // muted too. What was heard during a tap's own frames is left out.
    ASSERT_EQ(first.loudness.size(), 7u);
    EXPECT_LT(first.loudness[0], 0.002);
    EXPECT_GT(first.loudness[1], 0.01);
    EXPECT_LT(first.loudness[3], 1e-4);
    EXPECT_GT(first.loudness[4], 0.01);
    EXPECT_LT(first.loudness[6], 1e-4);
    ASSERT_EQ(first.screens.size(), 1u);
    EXPECT_THAT(first.screens[0], Contains("Sound off"));
    EXPECT_THAT(first.screens[0], Contains("Music off"));

    // The cutscene's bars cover the top and bottom while its caption types itself out over the bottom one; then they
    // are gone.
    const Picture cutscene(data.Path() / "cutscene.png"), shown(data.Path() / "shown.png");
    EXPECT_LT(cutscene.At(270, 40).r + cutscene.At(270, 40).g + cutscene.At(270, 40).b, 0.05f);
    EXPECT_GT(shown.At(270, 40).b, 0.2f);
    bool caption = false;
    for (int x = 100; x < 440 && !caption; ++x) caption = cutscene.At(x, 905).r > 0.6f && cutscene.At(x, 905).b < 0.4f;
    EXPECT_TRUE(caption);
    // The panel shows the filmed medal: its red cross on navy inside a white ring, on gold.
    const Engine::Colour cross = shown.At(432, 222), ground = shown.At(362, 152), disc = shown.At(457, 197);
    EXPECT_GT(cross.r, 0.8f);
    EXPECT_LT(cross.g, 0.5f);
    EXPECT_GT(ground.r, 0.8f);
    EXPECT_GT(ground.g, 0.6f);
    EXPECT_LT(ground.b, 0.4f);
    EXPECT_LT(disc.r, 0.25f);
    // The white sphere wears the checked texture: along a row across it, light and dark squares alternate.
    float lightest = 0, darkest = 1;
    for (int x = 420; x < 500; ++x) {
        const float grey = shown.At(x, 450).g;
        lightest = std::max(lightest, grey);
        darkest = std::min(darkest, grey);
    }
    EXPECT_GT(lightest - darkest, 0.15f);

    // The next run remembers both mutes.
    const Played second = Play("media", R"(
wait 3
sound
ui
tap Music
sound
wait 0.5
sound
state
)",
                               dataOption);
    ASSERT_EQ(second.loudness.size(), 3u);
    EXPECT_LT(second.loudness[0], 1e-4);
    EXPECT_THAT(second.screens.at(0), Contains("Music off"));
    EXPECT_GT(second.loudness[2], 0.01);
}

}  // namespace
