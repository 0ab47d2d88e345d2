/*
 * Checks how a storage turns a key and a language into text, using small sheets that the tests
 * write themselves. Storage builds an object whose component reads a sheet, and a language must be
 * set before a lookup. A lookup goes from the language asked for through its shorter codes to
 * en-us, so the result depends on which cells are filled. Code and key formatting and
 * LocalisationString are checked without a storage.
 */
#include "data/localisation/localisation_data_storage.h"

#include "data/data_test.h"
#include "data/localisation/localisation_string.h"

namespace Kelvane::Testing {
namespace {

using namespace DataManagement;
using Localisation::LocalisationHelper;
using Localisation::LocalisationString;
using testing::ElementsAre;
using ::Testing::Fails;

/// One sheet of the game's texts.
class GameStrings final : public LocalisationDataStorageNode {
public:
    static void Describe(TypeBuilder<GameStrings>& type) { type.Base<LocalisationDataStorageNode>(); }
};

class LocalisationTest : public DataTest {
protected:
    LocalisationTest() {
        Register<GameStrings>();
        AddFile("strings/game.csv",
                "key,en-us,fr,pt,zh-hant-tw,xx\n"
                "loc_game_tap,Tap,Touchez,Toque,點擊,Xap\n"
                "loc_game_hello,\"Hello, you\",,,,\n");
        AddFile("strings/game.yaml",
                "!LocalisationDataStorageAsset\nrows: { game: !sheet { file: strings/game, type: GameStrings } }");
    }

    // The asset path becomes the component's content. The literal braces are doubled because fmt
    // would take single ones for a placeholder.
    LocalisationDataStorage& Storage(std::string_view asset = "strings/game") {
        return *Build(fmt::format("name: Strings\ncomponents: {{ LocalisationDataStorage: {} }}", asset))
                    .GetComponent<LocalisationDataStorage>();
    }
};

TEST_F(LocalisationTest, TranslatesAlongTheLanguageChain) {
    LocalisationDataStorage& strings = Storage();
    EXPECT_THAT([&] { strings.Translate("loc_game_tap"); },
                Fails<InvalidOperationError>("The language has not been set"));
    // pt-br has no column and falls to pt; zh-hans-cn goes by way of zh-hans, which has none
    // either, to en-us. EN-GB shows that the case of the code does not matter.
    const std::pair<std::string_view, std::string_view> cases[] = {{"fr", "Touchez"},      {"pt-br", "Toque"},
                                                                   {"zh-hant-tw", "點擊"}, {"zh-hans-cn", "Tap"},
                                                                   {"EN-GB", "Tap"},       {"en-us", "Tap"}};
    for (const auto& [language, text] : cases) {
        // One storage serves all the cases, so texts of the previous language must not linger. The
        // last case leaves en-us set, which the check after the loop relies on.
        strings.SetLanguage(language);
        EXPECT_EQ(strings.Translate("loc_game_tap"), text) << language;
    }
    EXPECT_EQ(strings.Language(), "en-us");
    strings.SetLanguage("fr");
    EXPECT_EQ(strings.Translate("loc_game_hello"), "Hello, you");
    EXPECT_EQ(strings.Translate("loc_game_unknown"), "loc_game_unknown");
    // Columns come back as supported codes: en-us as en, zh-hant-tw as zh-hant, and xx is left
    // out.
    EXPECT_THAT(strings.Localisations(), ElementsAre("en", "fr", "pt", "zh-hant"));
}

TEST_F(LocalisationTest, ReportsRowsThatBreakTheRules) {
    AddFile("strings/bad.csv", "key,fr,EN-US\nloc_bad_none,Rien,\nLOC_BAD_CASE,Cas,Case\n");
    AddFile("strings/bad.yaml",
            "!LocalisationDataStorageAsset\nrows: { bad: !sheet { file: strings/bad, type: GameStrings } }");
    LocalisationDataStorage& strings = Storage("strings/bad");
    // Both reports are there before a language is set. A key and a column that both break the case
    // rule share one report.
    EXPECT_EQ(::Testing::TakeErrors("expected a text in en-us for 'loc_bad_none'"), 1);
    EXPECT_EQ(
        ::Testing::TakeErrors("expected the key 'LOC_BAD_CASE' in lower case and the language 'EN-US' in lower case"),
        1);
    // Neither de nor en-us has a text, and the French one is not on the way, so the result names
    // the language and the key. A key in no sheet comes back bare instead.
    strings.SetLanguage("de");
    EXPECT_EQ(strings.Translate("loc_bad_none"), "Missing: de: loc_bad_none");
}

TEST_F(LocalisationTest, AKeyTwiceFailsEveryTimeRatherThanLosingTheRest) {
    AddFile("strings/twice.csv", "key,en-us\nloc_a,A\nloc_a,Again\nloc_b,B\n");
    AddFile("strings/twice.yaml",
            "!LocalisationDataStorageAsset\nrows: { twice: !sheet { file: strings/twice, type: GameStrings } }");
    LocalisationDataStorage& strings = Storage("strings/twice");
    strings.SetLanguage("en-us");
    // SetLanguage passes and the lookup throws, even for loc_b, which is not the repeated key.
    // Asking twice shows that the first failure leaves no half-filled table to answer the second.
    EXPECT_THROW(strings.Translate("loc_b"), DuplicateKeyError);
    EXPECT_THROW(strings.Translate("loc_b"), DuplicateKeyError);
}

TEST_F(LocalisationTest, KnowsTheCodesAndKeys) {
    EXPECT_EQ(LocalisationDataStorage::GetFallbackLanguageCode("zh-hans-cn"), "zh-hans");
    EXPECT_EQ(LocalisationDataStorage::GetFallbackLanguageCode("pt"), "en-us");
    EXPECT_THAT([] { LocalisationDataStorage::GetFallbackLanguageCode("en-us"); },
                Fails<InvalidOperationError>("Trying to get the fallback language for the default language"));
    EXPECT_EQ(LocalisationDataStorage::GetValidLocalisationCode("zh-Hant-TW"), "zh-hant");
    EXPECT_EQ(LocalisationDataStorage::GetValidLocalisationCode("fil"), "fi");
    EXPECT_EQ(LocalisationDataStorage::GetValidLocalisationCode("xx"), std::nullopt);
    EXPECT_EQ(LocalisationHelper::SupportedLocalisationKeys().size(), 34u);
    EXPECT_EQ(LocalisationHelper::FormatLocalisationKey("Tap_To_Play"), "loc_tap_to_play");
    EXPECT_EQ(LocalisationHelper::FormatLocalisationKey("idle", "Collect"), "loc_idle_collect");
}

TEST_F(LocalisationTest, AStringShowsItsKeyUntilItHasAConverter) {
    struct Converter final : Localisation::ILocalisationConverter {
        std::string Language() const override { return "fr"; }
        std::string LanguageCode() const override { return "fr-FR"; }
        std::string ConvertLocalisationText(std::string_view key) override {
            ++calls;
            return "fr:" + std::string(key);
        }
        int calls = 0;
    } converter;
    LocalisationString text = std::string("loc_game_tap");
    EXPECT_EQ(text.Value(), "*loc_game_tap");
    text.Initialise(&converter);
    EXPECT_EQ(text.Value(), "fr:loc_game_tap");
    EXPECT_EQ(static_cast<std::string>(text), "fr:loc_game_tap");
    // Two reads, one conversion: the text is kept. SetKey and Copy must therefore drop it, or the
    // later values would still show loc_game_tap.
    EXPECT_EQ(converter.calls, 1);
    text.SetKey("loc_game_hello");
    EXPECT_EQ(text.Value(), "fr:loc_game_hello");
    LocalisationString other(&converter, "loc_other");
    text.Copy(other);
    EXPECT_EQ(text.Value(), "fr:loc_other");
    EXPECT_EQ(LocalisationHelper::LocaliseKey(converter, "Tap"), "fr:loc_tap");
}

}  // namespace
}  // namespace Kelvane::Testing
