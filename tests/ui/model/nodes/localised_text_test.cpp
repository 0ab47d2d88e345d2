/*
 * Follows localised text from a key in a node to the translated string on display. The fixture
 * gives the manager a converter that puts keys in brackets, so any text that came through
 * translation can be recognised. The tests cover substitutions, keys changed in place, cloned
 * texts, the placeholder of a text entry and the pattern of a link. One test swaps the converter
 * to obtain a translation that contains placeholders.
 */
#include "ui/model/nodes/interactive_nodes.h"
#include "ui/model/nodes/text_nodes.h"
#include "ui/model/ui_manager_test.h"

namespace Kelvane::Ui::Testing {
namespace {

/// Translates a key by putting it in brackets.
struct BracketConverter final : ILocalisationConverter {
    std::string Language() const override { return "en"; }
    std::string LanguageCode() const override { return "en-US"; }
    std::string ConvertLocalisationText(std::string_view key) override { return "[" + std::string(key) + "]"; }
};

class LocalisedTextTest : public UiManagerTest {
protected:
    LocalisedTextTest() {
        // The manager keeps only a pointer, so the converter is a member of the fixture. It is set
        // before Initialise, so that it is there when the asset's nodes are connected to the
        // manager.
        manager->localisationConverter = &converter;
        asset->Initialise(manager);
    }
    ~LocalisedTextTest() override { asset->Shutdown(); }

    BracketConverter converter;
    std::shared_ptr<UiDataStorageAsset> asset = LoadNodes("ui/localised", R"(
!UiDataStorageAsset
rows:
  title: !Text { text: loc_title, substitutionList: [rank] }
  rank: !LocalisationValue { value: loc_rank }
  row: !Cell { components: [title] }
  name: !TextEntryButton { unsetText: hint, displayText: shown }
  hint: !LocalisationValue { value: loc_enter_name }
  shown: !RawText {}
  link: !UrlButton { url: "https://example.org", displayText: linkText }
  linkText: !LocalisationValue { value: "loc_link" }
)");
    UiDataStorageNodeText& title = Node<UiDataStorageNodeText>(*asset, "title");
};

TEST_F(LocalisedTextTest, TextsAndSourcesTranslateThroughTheManager) {
    EXPECT_EQ(title.AssignedText(), "[loc_title]");
    // The placeholder names a node from substitutionList, and that node's translated value takes
    // its place. The rest of the string is left as it is.
    EXPECT_EQ(title.ProcessSubstitutions("{rank}!"), "[loc_rank]!");
}

TEST_F(LocalisedTextTest, AKeyIsWrittenIntoTheHoldersOwnStringWhichEachCloneHasItsOwnOf) {
    int assigned = 0, changed = 0;
    Connections connections;
    connections += title.text.onAssigned.Add([&](const auto&, const auto&) { ++assigned; });
    connections += title.text.onChanged.Add([&](const auto&, const auto&) { ++changed; });
    title.text.SetValue(LocalisationString("loc_a"));
    // Taken after the first assignment, so comparing it with the pointer after the second shows
    // that the same string object received the new key.
    const LocalisationString* held = title.text.Value().get();
    title.text.SetValue(LocalisationString("loc_b"));
    EXPECT_EQ(title.text.Value().get(), held) << "changed in place";
    EXPECT_EQ(title.AssignedText(), "[loc_b]");
    // Both assignments are announced through onAssigned. onChanged stays silent because the held
    // object was never exchanged for another.
    EXPECT_EQ(assigned, 2);
    EXPECT_EQ(changed, 0);

    ReferenceMap map;
    auto& row = asset->AddNode(map, Node<UiDataStorageNodeCell>(*asset, "row"), "1");
    auto& copy = Require(row.FirstComponent<UiDataStorageNodeText>());
    // The copy has a string of its own: were it shared with the template, title would read
    // "[loc_c]" below.
    copy.text.SetValue(LocalisationString("loc_c"));
    EXPECT_EQ(copy.AssignedText(), "[loc_c]") << "translated through the manager after cloning too";
    EXPECT_EQ(title.AssignedText(), "[loc_b]");

    // Drops the assigned string altogether, which does count as a change, and the text returns to
    // the key written in the row.
    title.text.Unset();
    EXPECT_EQ(title.text.CurrentValue(), nullptr);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(title.AssignedText(), "[loc_title]");
}

TEST_F(LocalisedTextTest, ATextEntryShowsItsPlaceholderWhileEmptyAndALinkFillsItsText) {
    auto& entry = Node<UiDataStorageNodeTextEntryButton>(*asset, "name");
    auto& shown = Node<UiDataStorageNodeRawText>(*asset, "shown");
    // The shown row has no text of its own, so this came from the entry's unsetText when the asset
    // was initialised.
    EXPECT_EQ(shown.AssignedText(), "[loc_enter_name]");
    std::vector<std::string> entered;
    Connection heard = entry.changedActionWithValue.Add([&](const std::string& text) { entered.push_back(text); });
    entry.OnChanged("Ann");
    EXPECT_EQ(shown.AssignedText(), "Ann");
    // Clearing the entry is still reported to the handlers as an empty string, although the
    // display goes back to the hint.
    entry.OnChanged("");
    EXPECT_EQ(shown.AssignedText(), "[loc_enter_name]");
    EXPECT_THAT(entered, testing::ElementsAre("Ann", ""));

    auto& link = Node<UiDataStorageNodeUrlButton>(*asset, "link");
    EXPECT_EQ(link.FormattedText(), "[loc_link]") << "no placeholder in it";
    manager->localisationConverter = nullptr;
    // Returns the same pattern for any key, which gives the link a translated text that has both
    // placeholders.
    struct Pattern final : ILocalisationConverter {
        std::string Language() const override { return "en"; }
        std::string LanguageCode() const override { return "en-US"; }
        std::string ConvertLocalisationText(std::string_view) override { return "{title}: {url}"; }
    } pattern;
    // The converter is handed straight to the value, as the manager's pointer has just been
    // cleared. Setting the key afterwards makes the value use the new pattern.
    Node<UiDataStorageNodeLocalisationValue>(*asset, "linkText").value->Initialise(&pattern);
    Node<UiDataStorageNodeLocalisationValue>(*asset, "linkText").value->SetKey("loc_link");
    // The row has a url but no title, so {title} and {url} are both filled with the address.
    EXPECT_EQ(link.FormattedText(), "https://example.org: https://example.org") << "without a title, the address";
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
