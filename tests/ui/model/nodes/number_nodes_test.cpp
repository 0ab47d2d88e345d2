/*
 * Checks how number nodes turn a value into text or progress: rounding, patterns, short forms,
 * ordinals and animated counts. The rows of the loaded asset depend on one another: the bar reads
 * the count, the count takes its place from the animation node, and the level writes into the gold
 * text. The tests therefore set the source node first and read the dependent one afterwards.
 */
#include "ui/model/nodes/number_nodes.h"
#include "ui/model/ui_model_test.h"

namespace Kelvane::Ui::Testing {
namespace {

using ::Testing::Fails;
using Rounding = UiDataStorageNodeNumberText::ValueRoundingOption;

class NumberNodesTest : public UiModelTest {
protected:
    std::shared_ptr<UiDataStorageAsset> asset = LoadNodes("ui/numbers", R"(
!UiDataStorageAsset
rows:
  gold: !NumberText { stringFormat: "#,0", prefix: "$" }
  short: !NumberText { displayShortText: true }
  rank: !OrdinalNumber {}
  rise: !Animate {}
  count: !NumberCountText { animateCountDataStorage: rise, perInterval: true, linearDuration: 0.01 }
  bar: !NumberCountProgress { numberCountText: count, minimumValue: 100, maximumValue: 300 }
  level: !ProgressNumber { numberText: gold, highValue: 50 }
)");
    // Declared after asset because members are initialised in declaration order and this reference
    // points into the loaded asset.
    UiDataStorageNodeNumberText& gold = Node<UiDataStorageNodeNumberText>(*asset, "gold");
};

TEST_F(NumberNodesTest, SetNumberRoundsAsTheNodeSays) {
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; tens follow the same rule,
    // 15 to 20 and 25 to 20. Floor moves towards minus infinity, hence -2.1 to -3.
    const std::tuple<Rounding, double, double> cases[] = {
        {Rounding::Floor, 2.9, 2},
        {Rounding::Floor, -2.1, -3},
        {Rounding::Ceiling, 2.1, 3},
        {Rounding::Round, 2.5, 2},
        {Rounding::Round, 3.5, 4},
        {Rounding::Round, -2.5, -2},
        {Rounding::RoundToNearest10, 15, 20},
        {Rounding::RoundToNearest10, 25, 20},
        {Rounding::None, 2.75, 2.75},
    };
    for (const auto& [rounding, value, expected] : cases) {
        gold.valueRoundingOption = rounding;
        gold.SetNumber(value);
        EXPECT_EQ(gold.Number(), expected) << EnumName(rounding) << " " << value;
    }
    // The error comes before the new number is stored, so the 2.75 of the last case is still there
    // afterwards.
    gold.valueRoundingOption = static_cast<Rounding>(9);
    EXPECT_THAT([&] { gold.SetNumber(1); }, Fails<InvalidOperationError>("Unsupported rounding option: 9"));
    EXPECT_EQ(gold.Number(), 2.75);
}

TEST_F(NumberNodesTest, NumbersFormatWithTheirPatternShortFormOrSuffix) {
    gold.SetNumber(1234567);
    EXPECT_EQ(gold.FormatText("ignored"), "$1,234,567");
    auto& shortForm = Node<UiDataStorageNodeNumberText>(*asset, "short");
    shortForm.SetNumber(1234567);
    EXPECT_EQ(shortForm.FormatText(""), "1.23M");

    const std::pair<int, const char*> ordinals[] = {
        {1, "1st"},   {2, "2nd"},   {3, "3rd"},     {4, "4th"},     {11, "11th"}, {12, "12th"}, {13, "13th"},
        {21, "21st"}, {22, "22nd"}, {101, "101st"}, {111, "111th"}, {0, "0"},     {-1, "-1"}};
    for (const auto& [number, expected] : ordinals) {
        EXPECT_EQ(UiDataStorageNodeOrdinalNumber::ToOrdinalString(number), expected);
    }
    auto& rank = Node<UiDataStorageNodeOrdinalNumber>(*asset, "rank");
    // 1e12 does not fit an int and is held at the largest one, whose ending 47 takes "th".
    rank.SetNumber(1e12);
    EXPECT_EQ(rank.AssignedText(), "2147483647th") << "saturated";
}

TEST_F(NumberNodesTest, ACountRunsFromStartToTargetOnItsAnimationNode) {
    auto& count = Node<UiDataStorageNodeNumberCountText>(*asset, "count");
    auto& rise = Node<UiDataStorageNodeAnimate>(*asset, "rise");
    count.SetCountValues(100, 200);
    // With perInterval the duration counts per unit: 100 units from 100 to 200 at 0.01 each make a
    // length of 1.
    EXPECT_FLOAT_EQ(rise.AnimationLength(), 1);
    EXPECT_EQ(count.FormatText(""), "100");
    rise.SetAnimateState(UiDataStorageNodeAnimate::State::Forward);
    rise.Advance(0.5f);
    EXPECT_EQ(count.FormatText(""), "150");
    // The bar places the running count in its own range: (150 - 100) / (300 - 100) = 0.25.
    EXPECT_FLOAT_EQ(Node<UiDataStorageNodeNumberCountProgress>(*asset, "bar").Progress(), 0.25f);
    rise.SetAnimateState(UiDataStorageNodeAnimate::State::End);
    EXPECT_EQ(count.CurrentValue(), 200);

    auto& level = Node<UiDataStorageNodeProgressNumber>(*asset, "level");
    // The progress keeps the 1.2 it is given, while the number passed on to gold stops at the
    // highValue of 50.
    level.SetProgress(1.2f);
    EXPECT_FLOAT_EQ(level.Progress(), 1.2f);
    EXPECT_EQ(gold.Number(), 50) << "the number text shows the clamped place in the range";
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
