/*
 * Pins down the value holders: which of their sources wins, when a write raises onAssigned,
 * onChanged or the changed flag, and how YAML fills them. A holder reads its run-time value first,
 * then a reference in use, then its constant. Changes are judged on the stored run-time value
 * alone, which begins as the type's default and returns to it on Unset.
 */
#include <cmath>
#include <limits>

#include "ui/model/ui_model_test.h"

namespace Kelvane::Ui::Testing {
namespace {

using testing::ElementsAre;
using ::Testing::Fails;

/// Counts what a holder raises.
template <class Holder>
struct Heard {
    // The handlers capture this object, so a Heard has to stay where it was built while it
    // listens.
    explicit Heard(Holder& holder) {
        using T = typename Holder::Type;
        connections += holder.onAssigned.Add([this](const T&, const T&) { ++assigned; });
        connections += holder.onChanged.Add([this](const T&, const T&) { ++changed; });
    }
    int assigned = 0, changed = 0;
    Connections connections;
};

using DataValueTest = UiModelTest;

TEST_F(DataValueTest, ARunTimeValueComesBeforeAUsedReferenceWhichComesBeforeTheConstant) {
    StringValue holder;
    EXPECT_FALSE(holder.Assigned());
    EXPECT_THAT([&] { holder.Value(); }, Fails<InvalidOperationError>("Value has not been set"));

    holder.SetConstant("constant");
    EXPECT_TRUE(holder.Assigned());
    EXPECT_EQ(holder.Value(), "constant");
    EXPECT_TRUE(holder.AcquireChanged()) << "raised from construction";
    // Reading the flag also clears it, so a second reading without a write in between is false.
    EXPECT_FALSE(holder.AcquireChanged());

    auto shared = MakeAsset<UiDataStorageNodeStringValue>();
    shared->value = "shared";
    shared->used = false;
    holder.SetReference(shared.get());
    EXPECT_EQ(holder.Value(), "constant") << "an unused reference is skipped";
    // An override makes the shared node count although used is still false. Cancelling it would
    // bring the constant back, so used is set before the next check.
    shared->Override("override");
    EXPECT_EQ(holder.Value(), "override");
    shared->CancelOverride();
    shared->used = true;
    EXPECT_EQ(holder.Value(), "shared");
    EXPECT_FALSE(holder.AcquireChanged()) << "the shared node's changes are its own";

    holder.SetValue("run time");
    EXPECT_EQ(holder.Value(), "run time");
    // Only the run-time value is dropped. The reference is still set and in use, so it applies
    // again ahead of the constant.
    holder.Unset();
    EXPECT_EQ(holder.Value(), "shared");
}

TEST_F(DataValueTest, OnlyAWriteThatChangesTheStoredValueRaisesTheFlagAndOnChanged) {
    StringValue text;
    text.SetConstant("Play");
    // Clears the flag a new holder starts with, so the checks below see only what the writes
    // raise.
    text.AcquireChanged();
    Heard heard(text);
    text.SetValue("");
    EXPECT_EQ(text.Value(), "") << "the default is written, though it was stored already";
    EXPECT_EQ(heard.assigned, 1);
    EXPECT_EQ(heard.changed, 0);
    EXPECT_FALSE(text.AcquireChanged());

    // The first write turns the stored empty text into Go and counts in both; the second counts as
    // assigned only. That makes 3 assigned and 1 changed.
    text.SetValue("Go");
    text.SetValue("Go");
    EXPECT_EQ(heard.assigned, 3);
    EXPECT_EQ(heard.changed, 1);
    EXPECT_TRUE(text.AcquireChanged());

    // Storing the default again turns Go into empty text, which is a change.
    text.Unset();
    text.Unset();
    EXPECT_EQ(heard.assigned, 4) << "a second unset does nothing";
    EXPECT_EQ(heard.changed, 2);
}

TEST_F(DataValueTest, ThoseWhoFollowAnUnsetReadTheValueThatAppliesAgain) {
    BooleanValue enabled;
    enabled.SetConstant(true);
    enabled.SetValue(false);
    std::vector<bool> seen;
    // The handler reads the holder and not its arguments: on Unset the stored value goes from true
    // to false, but the constant true is what applies. The event must come after the unset has
    // taken hold.
    Connection follow = enabled.onChanged.Add([&](bool, bool) { seen.push_back(enabled.Value()); });
    enabled.SetValue(true);
    enabled.Unset();
    EXPECT_THAT(seen, ElementsAre(true, true)) << "the constant, not the default, once unset";
    EXPECT_FALSE(enabled.CurrentValueSet());
}

TEST_F(DataValueTest, EqualityIsExactExceptThatNaNEqualsNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    FloatValue number;
    Heard heardNumber(number);
    number.SetValue(nan);
    number.SetValue(nan);
    number.SetValue(1);
    number.SetValue(1);
    EXPECT_EQ(heardNumber.changed, 2) << "0 to NaN, NaN to NaN, NaN to 1, 1 to 1";

    ColourValue colour;
    Heard heardColour(colour);
    colour.SetValue(Colour(1, 1, 1, 1));
    colour.SetValue(Colour(1, 1, 1, 0.999f));
    colour.SetValue(Colour(1, 1, 1, 0.999f));
    EXPECT_EQ(heardColour.changed, 2) << "alpha alone counts";

    Vector3Value vector;
    Heard heardVector(vector);
    // A comparison with a tolerance would take this for zero and miss the change.
    vector.SetValue({0, 0, 1e-7f});
    EXPECT_EQ(heardVector.changed, 1);
}

TEST_F(DataValueTest, ContentWritesAHolderAsItsConstantOrAsItsFields) {
    auto asset = LoadNodes("ui/holders", R"(
!UiDataStorageAsset
rows:
  gold: !IntegerValue 120
  plain: !Label { text: Hello, tint: [0, 0.5, 1, 1] }
  linked: !Label { text: { referenceValue: title, constantValue: Fallback } }
  live: !Label { text: { currentValue: Now } }
  title: !StringValue { value: Title, used: false }
)");
    EXPECT_EQ(Node<UiDataStorageNodeIntegerValue>(*asset, "gold").value, 120);
    EXPECT_EQ(Node<UiDataStorageNodeLabel>(*asset, "plain").text.Value(), "Hello");
    EXPECT_EQ(Node<UiDataStorageNodeLabel>(*asset, "plain").tint.Value(), Colour(0, 0.5f, 1, 1));
    auto& linked = Node<UiDataStorageNodeLabel>(*asset, "linked");
    // The name title resolves to the node in that row. Its used is false, so the text reads
    // Fallback although the reference is set.
    EXPECT_EQ(linked.text.GetReference(), &Node<UiDataStorageNodeStringValue>(*asset, "title"));
    EXPECT_EQ(linked.text.Value(), "Fallback");
    EXPECT_FALSE(linked.tint.Assigned());
    // Content written under currentValue counts as a run-time value, not as a constant.
    EXPECT_EQ(Node<UiDataStorageNodeLabel>(*asset, "live").text.Value(), "Now");
    EXPECT_TRUE(Node<UiDataStorageNodeLabel>(*asset, "live").text.CurrentValueSet());
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
