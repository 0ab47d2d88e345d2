/*
 * Checks how launch options and content settings become an application, without starting a
 * program. Each test gets a small checkout in a temporary folder, changes the options, and calls
 * `AssembleApplication` or `CheckSettings`. Failures are expected as exceptions whose message can
 * be shown to the user as it is.
 */
#include "app/launch.h"

#include <gmock/gmock.h>

#include <fstream>

#include "data/helpers/application_helper.h"
#include "engine/content/content_node.h"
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
        // These defaults also fix the kind of each setting: `dpi` is a number, `log` a truth value
        // and `name` a text. The five lines matter to the last test, which counts on them.
        std::ofstream(root.Path() / "content" / "settings.yaml")
            << "dpi: 0\nstartScene: stage\nlog: false\nname: x\nserver: \"\"\n";
        // The start scene lies in the samples only, so finding it proves that they are searched as
        // well as the content.
        std::ofstream(root.Path() / "samples" / "stage.yaml") << "name: Stage\n";
        options.contentFolder = root.Path() / "content";
        // Neither `data` nor `player` is created here: assembling has to make both levels.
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
    // The launch gives "300" as text. It replaces the content's 0 and reads back as a number.
    EXPECT_EQ(app->GetSettings().Number("dpi"), 300);
    EXPECT_THAT(Kelvane::ApplicationHelper::BundleVersion(), testing::MatchesRegex("[0-9]+\\.[0-9]+.*"));
    EXPECT_EQ(Kelvane::ApplicationHelper::BundleIdentifier(), "kelvane-academy");
}

TEST_F(LaunchTest, AMissingStartSceneOrContentIsOneClearLine) {
    options.settings = {{"startScene", "nowhere"}};
    EXPECT_THAT([&] { Game::AssembleApplication(options, {}); },
                testing::ThrowsMessage<Engine::Error>(HasSubstr("No scene nowhere in the content or the samples")));
    // The start scene is still `nowhere`, so this also shows that a missing content folder is
    // reported before a missing scene.
    options.contentFolder = root.Path() / "missing";
    EXPECT_THAT([&] { Game::AssembleApplication(options, {}); },
                testing::ThrowsMessage<Engine::Error>(HasSubstr("No content folder")));
}

TEST_F(LaunchTest, SettingsAreThoseTheContentNamesAndOfTheKindOfTheirDefaults) {
    // The default decides what is accepted: `log` takes "1" as a truth value and `name` takes "12"
    // as text, while `dpi` refuses "abc". A name without a default, such as `frob`, is refused
    // whatever its value.
    const struct {
        std::pair<std::string, std::string> setting;
        const char* error;  ///< Empty for one that is taken.
    } cases[] = {
        {{"dpi", "2.5"}, ""},
        {{"dpi", ""}, ""},
        {{"log", "1"}, ""},
        {{"name", "12"}, ""},
        {{"server", "/"}, ""},
        {{"frob", "1"}, "--setting: there is no setting frob"},
        {{"dpi", "abc"}, "--setting: The setting dpi is \"abc\", which is not a number"},
        {{"log", "maybe"}, "which is neither true nor false"},
    };
    for (const auto& [setting, error] : cases) {
        SCOPED_TRACE(setting.first + "=" + setting.second);
        options.settings = {setting};
        if (*error) {
            EXPECT_THAT([&] { Game::CheckSettings(options); },
                        testing::ThrowsMessage<Engine::OptionError>(HasSubstr(error)));
        } else {
            EXPECT_NO_THROW(Game::CheckSettings(options));
        }
    }
    // A mistake in the defaults is the content's, with its place.
    std::ofstream(root.Path() / "content" / "settings.yaml", std::ios::app) << "loop: &l { me: *l }\n";
    options.settings = {{"dpi", "1"}};
    EXPECT_THAT([&] { Game::AssembleApplication(options, {}); },
                testing::ThrowsMessage<Engine::ContentError>(HasSubstr("settings.yaml:6: expected an alias")));
}

}  // namespace
