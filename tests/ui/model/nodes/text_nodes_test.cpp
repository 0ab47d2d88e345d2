/*
 * Checks how a raw text fills its {name} placeholders from the nodes in its substitution list.
 * ProcessSubstitutions replaces the placeholders, going into source texts that have placeholders
 * of their own, and Format adds the prefix and suffix around the result. A placeholder without a
 * usable source is left as written instead of raising an error. The remaining tests cover what
 * loading does with older list fields, unsuitable sources and font styles.
 */
#include "ui/model/nodes/text_nodes.h"
#include "ui/model/ui_model_test.h"

namespace Kelvane::Ui::Testing {
namespace {

class TextNodesTest : public UiModelTest {
protected:
    // The rows "loop" and "echo" name each other as sources, and "amount" has a value that is
    // marked as not used.
    std::shared_ptr<UiDataStorageAsset> asset = LoadNodes("ui/texts", R"(
!UiDataStorageAsset
rows:
  greeting: !RawText { text: "Hi {name}!", prefix: "<", suffix: ">", substitutionList: [name, coins, game] }
  name: !StringValue Ann
  coins: !RawText { text: "{amount} coins", substitutionList: [amount] }
  amount: !StringValue { value: "12", used: false }
  game: !ConstantStringValue ApplicationName
  loop: !RawText { text: "[{echo}]", substitutionList: [echo] }
  echo: !RawText { text: "<{loop}>", substitutionList: [loop] }
  old: !RawText { substitutionTextList: [coins], substitutionStringList: [name] }
  badge: !RawText { fontStyle: Bold, proFontStyle: [Italic, Underline, Strikethrough] }
)");

    // Gives the text after substitution alone, without the prefix and suffix.
    std::string Process(std::string_view node, const std::string& text) {
        return Node<UiDataStorageNodeRawText>(*asset, node).ProcessSubstitutions(text);
    }
};

TEST_F(TextNodesTest, PlaceholdersAreFilledFromAssignedSourcesAndTheRestStaysAsWritten) {
    // "{coins}" opens into "{amount} coins" and stops there, because "amount" is unassigned. In "{
    // {name}" the placeholder starts at the first brace, so its name is " {name", which no source
    // has, and the whole stays.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"{name}{name}, {name}", "AnnAnn, Ann"},
        {"{nobody} {coins}", "{nobody} {amount} coins"},
        {"{game}", "Kelvane Academy"},
        {"{name} {unclosed", "Ann {unclosed"},
        {"{ {name}", "{ {name}"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Process("greeting", text), expected) << text;

    auto& greeting = Node<UiDataStorageNodeRawText>(*asset, "greeting");
    EXPECT_EQ(greeting.Format(greeting.AssignedText()), "<Hi Ann!>");
    // Bypassing returns the text untouched: no substitution, and no "<" and ">" either.
    greeting.bypassFormatting = true;
    EXPECT_EQ(greeting.Format("{name}"), "{name}");
}

TEST_F(TextNodesTest, ATextThatLeadsBackToItselfKeepsThePlaceholder) {
    auto& loop = Node<UiDataStorageNodeRawText>(*asset, "loop");
    // "{echo}" becomes "<{loop}>"; filling that in would lead back to the text being formatted, so
    // the inner placeholder stays and the recursion ends.
    EXPECT_EQ(loop.Format(loop.AssignedText()), "[<{loop}>]");
}

TEST_F(TextNodesTest, OlderSourceListsAreMergedAfterTheCurrentOne) {
    auto& old = Node<UiDataStorageNodeRawText>(*asset, "old");
    // Both older lists are moved into the current one, the texts before the strings, and are left
    // empty.
    ASSERT_EQ(old.substitutionList.size(), 2u);
    EXPECT_EQ(old.substitutionList[0].Get(), &Node<UiDataStorageNode>(*asset, "coins"));
    EXPECT_TRUE(old.substitutionTextList.empty());
    EXPECT_TRUE(old.substitutionStringList.empty());
    EXPECT_EQ(old.ProcessSubstitutions("{name}"), "Ann");
}

TEST_F(TextNodesTest, ASourceThatOffersNoTextIsReportedAndLeftOutAtLoad) {
    const auto shop = LoadNodes("ui/shop_texts", R"(!UiDataStorageAsset
rows:
  price: !RawText { text: "{buy} {cost}", substitutionList: [buy, cost] }
  buy: !Button {}
  cost: !StringValue "5"
)");
    EXPECT_EQ(::Testing::TakeErrors("shop_texts.yaml:1: the substitutionList of 'price' cannot hold 'buy', a "
                                    "UiDataStorageNodeButton; expected one of UiDataStorageNodeTextCommon, "),
              1);
    auto& price = Node<UiDataStorageNodeRawText>(*shop, "price");
    // Just the unsuitable source is dropped; "cost" is still filled in, and "{buy}" stays as
    // written.
    EXPECT_EQ(price.Format(price.AssignedText()), "{buy} 5");
}

TEST_F(TextNodesTest, TheOutlinedTextsStyleHoldsEveryFlagApartFromThePlainStyle) {
    auto& badge = Node<UiDataStorageNodeRawText>(*asset, "badge");
    EXPECT_EQ(badge.fontStyle.Value(), FontStyle::Bold);
    // The list of names is combined into one mask, 14, and the Bold of the plain style does not
    // enter it.
    EXPECT_EQ(static_cast<int>(badge.proFontStyle.Value()), 2 | 4 | 8) << "italic, underline and strike-through";
    EXPECT_FALSE(badge.proFont.Assigned());
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
