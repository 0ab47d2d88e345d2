/*
 * Checks where the manager finds a text and which language it settles on. The game's table is
 * asked first, then the template's, and a key found in neither comes back unchanged. Each test
 * puts its game files in place before Data() starts the idle game.
 */
#include "template/data/template_data_manager.h"

#include "data/localisation/locale.h"
#include "engine/platform/system_locale.h"
#include "template/template_test.h"

namespace Kelvane::Testing {
namespace {

using Template::TemplateDataManager;

class TemplateDataManagerTest : public TemplateTest {
protected:
    /// Replaces the shipped game table by one in English and French only.
    void GameTable() {
        // The files form a chain: the component names the asset testing/game, whose idle row reads
        // the sheet testing/idle.
        AddFile("data_game_localisation.yaml", "name: Game\ncomponents: { LocalisationDataStorage: testing/game }\n");
        AddFile("testing/game.yaml",
                "!LocalisationDataStorageAsset\nrows: { idle: !sheet { file: testing/idle, type: LocalisationIdle } }");
        AddFile("testing/idle.csv", "key,en-us,fr\nloc_hello,Hello,Bonjour\n");
    }

    TemplateDataManager& Data() { return StartIdle().GetManager<TemplateDataManager>(); }
};

TEST_F(TemplateDataManagerTest, TheGamesTableComesFirstAndTheTemplatesFillsItsGaps) {
    GameTable();
    TemplateDataManager& data = Data();
    EXPECT_TRUE(
        StepUntil([&] { return data.GetLocalisationDataStorage() && data.GetLocalLocalisationDataStorage(); }, 5));
    EXPECT_EQ(data.ConvertLocalisationText("loc_hello"), "Hello");
    // The game's table has no VideoReward, so this text comes from the template's.
    EXPECT_EQ(data.ConvertLocalisationText("VideoReward"), "Your reward is on its way…");
    EXPECT_EQ(data.ConvertLocalisationText("loc_nowhere"), "loc_nowhere");
    EXPECT_EQ(data.Language(), "en");
    EXPECT_EQ(data.LanguageCode(), "en-US");
    EXPECT_THROW(data.LoadRemoteData(nullptr), NotImplementedError);
}

TEST_F(TemplateDataManagerTest, TheDevicesLanguageIsUsedOnlyWhereTheGameSupportsIt) {
    GameTable();
    // French is in the game's table, and the device's region is kept, so the code is fr-CA
    // although the column is plain fr. German is not in it, so the choice falls back to en-US.
    const std::pair<const char*, const char*> cases[] = {{"fr", "fr-CA"}, {"de", "en-US"}};
    for (const auto& [locale, code] : cases) {
        Restart();
        // A restart drops the added files, so each case has to add the table again.
        GameTable();
        app->Provide<Engine::SystemLocale>(
            std::make_shared<Engine::SystemLocale>(locale, "", std::string(locale) == "fr" ? "ca" : "de"));
        TemplateDataManager& data = Data();
        EXPECT_TRUE(StepUntil([&] { return data.GetLocalLocalisationDataStorage() != nullptr; }, 5));
        data.ConvertLocalisationText("loc_hello");
        EXPECT_EQ(data.LanguageCode(), code) << locale;
        // The template table knows German, but follows the game's choice.
        EXPECT_EQ(data.ConvertLocalisationText("Interstitial"),
                  std::string(code) == "fr-CA" ? "On revient tout de suite…" : "Back in a moment…")
            << locale;
    }
}

TEST_F(TemplateDataManagerTest, AMissingGameTableIsReportedByNameAndKeysComeBackAsTheyAre) {
    AddFile("data_game_localisation.yaml", "name: Game\n");
    TemplateDataManager& data = Data();
    Step(3);
    // Claims the one expected error, which would otherwise fail the test when the fixture ends.
    EXPECT_EQ(::Testing::TakeErrors("data_game_localisation"), 1);
    // The first test gets a text for this key from the template's table; here, without a game
    // table, the key itself is expected.
    EXPECT_EQ(data.ConvertLocalisationText("VideoReward"), "VideoReward");
}

}  // namespace
}  // namespace Kelvane::Testing
