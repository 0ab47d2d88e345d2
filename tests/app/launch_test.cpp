#include "app/launch.h"

#include <gmock/gmock.h>

#include <fstream>

#include "data/helpers/application_helper.h"
#include "engine/scene/scenes.h"
#include "engine/scene/settings.h"
#include "support/engine_test.h"

namespace {

using testing::HasSubstr;

/// A checkout of its own: content with its settings, and samples beside it.
class LaunchTest : public testing::Test {
protected:
    LaunchTest() {
        std::filesystem::create_directories(root.Path() / "content");
        std::filesystem::create_directories(root.Path() / "samples");
        std::ofstream(root.Path() / "content" / "settings.yaml") << "dpi: 0\nstartScene: stage\n";
        std::ofstream(root.Path() / "samples" / "stage.yaml") << "name: Stage\n";
        options.contentFolder = root.Path() / "content";
        options.dataFolder = root.Path() / "data" / "player";
    }

    Testing::TemporaryFolder root;
    Game::LaunchOptions options;
};

TEST_F(LaunchTest, TheStartSceneMayBeASampleAndTheLaunchBecomesSettings) {
    options.experiment = "TweakedEconomy";
    options.link = "qz://open";
    options.settings = {{"dpi", "300"}};
    const auto app = Game::AssembleApplication(options, {.clock = std::make_shared<Engine::VirtualClock>()});
    EXPECT_NE(app->GetScenes().Find("stage"), nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(options.dataFolder));
    EXPECT_EQ(app->GetSettings().Text("experiment"), "TweakedEconomy");
    EXPECT_EQ(app->GetSettings().Text("launchLink"), "qz://open");
    EXPECT_EQ(app->GetSettings().Number("dpi"), 300);
    EXPECT_THAT(Kelvane::ApplicationHelper::BundleVersion(), testing::MatchesRegex("[0-9]+\\.[0-9]+.*"));
    EXPECT_EQ(Kelvane::ApplicationHelper::BundleIdentifier(), "kelvane-academy");
}

TEST_F(LaunchTest, AMissingStartSceneOrContentIsOneClearLine) {
    options.settings = {{"startScene", "nowhere"}};
    EXPECT_THAT([&] { Game::AssembleApplication(options, {}); },
                testing::ThrowsMessage<Engine::Error>(HasSubstr("No scene nowhere in the content or the samples")));
    options.contentFolder = root.Path() / "missing";
    EXPECT_THAT([&] { Game::AssembleApplication(options, {}); },
                testing::ThrowsMessage<Engine::Error>(HasSubstr("No content folder")));
}

}  // namespace
