/*
 * Covers the path from a node's value to what a widget shows. ElementValue puts a default behind a
 * value holder and tells observers when the shown value changes, and a populator reads it again in
 * each frame while enabled. UiProbePopulator records the calls it gets, so the tests can check the
 * order of set-up, animation, refresh and shutdown. The last test covers the setters that report
 * whether they changed a field.
 */
#include "ui/widgets/base/populator.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/engine_test.h"
#include "ui/model/nodes/plain_nodes.h"
#include "ui/widgets/base/set_property_utility.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

using ::Testing::Fails;

/// A polling populator that says what it was asked to do.
class UiProbePopulator final : public UiPopulatorOf<UiDataStorageNodeEnable> {
public:
    static void Describe(TypeBuilder<UiProbePopulator>& type) {
        type.Base<UiPopulatorOf<UiDataStorageNodeEnable>>().Field("enableData", &UiProbePopulator::node);
    }

    // Returning false tells the base class that the populator cannot work, which here means that
    // no node was given.
    bool Setup() override {
        ++setups;
        if (!node.Get()) return false;
        shown = {*node, node->enabledSelf, true};
        return true;
    }
    void Refresh() override { journal.push_back(shown.Value() ? "refresh on" : "refresh off"); }
    void OnAnimate() override { journal.push_back("animate"); }
    // Counts into a variable owned by the test, because the probe itself is destroyed by the time
    // the count is read.
    void Shutdown() override {
        if (shutdowns) ++*shutdowns;
    }

    ElementValue<BooleanValue> shown;
    std::vector<std::string> journal;
    int setups = 0;
    int* shutdowns = nullptr;
};

class PopulatorTest : public ::Testing::EngineTest {
protected:
    PopulatorTest() {
        RegisterUiWidgetTypes();
        Register<UiProbePopulator>();
    }

    template <class T>
    T& Add(SceneObject& object) {
        return object.AddComponent<T>();
    }

    std::shared_ptr<UiDataStorageNodeEnable> node = MakeAsset<UiDataStorageNodeEnable>();
};

TEST_F(PopulatorTest, AnElementValueShowsItsDefaultUntilTheHolderHasAValue) {
    FloatValue holder;
    ElementValue<FloatValue> value(*node, holder, 0.5f);
    EXPECT_EQ(value.Value(), 0.5f);
    // Like a holder's own flag, this one starts raised and is cleared by reading it.
    EXPECT_TRUE(value.AcquireDataChanged()) << "raised from construction";
    EXPECT_FALSE(value.AcquireDataChanged());

    std::vector<std::pair<float, float>> heard;
    Connection connection = value.onDefaultChanged.Add([&](float old, float now) { heard.emplace_back(old, now); });
    value.UpdateDefault(0.5f);
    EXPECT_FALSE(value.AcquireDataChanged()) << "an equal default changes nothing";
    value.UpdateDefault(0.75f);
    EXPECT_EQ(value.Value(), 0.75f);
    EXPECT_TRUE(value.AcquireDataChanged());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    value.UpdateDefault(nan);
    value.UpdateDefault(nan);
    // Of the four updates two are heard: 0.5 to 0.75 and 0.75 to NaN. The repeats of 0.5 and of
    // NaN are not.
    EXPECT_EQ(heard.size(), 2u) << "a NaN equals a NaN";

    holder.SetValue(2);
    EXPECT_EQ(value.Value(), 2);
    // While the holder has a value a new default is dropped and not stored for later, so Default()
    // still gives the NaN from before.
    value.UpdateDefault(3);
    EXPECT_EQ(heard.size(), 2u) << "the node's value rules";
    EXPECT_TRUE(std::isnan(value.Default()));

    ElementValue<FloatValue> absent(4);
    EXPECT_FALSE(absent.DataAssigned());
    EXPECT_EQ(absent.Value(), 4);
}

TEST_F(PopulatorTest, AnElementValueReadsNoHolderOnceItsNodeIsGone) {
    auto owner = MakeAsset<UiDataStorageNodeEnable>();
    ElementValue<BooleanValue> value(*owner, owner->enabledSelf, true);
    owner->enabledSelf.SetValue(false);
    EXPECT_FALSE(value.Value());
    // The holder is a member of the node and dies with it. The element value has to notice that
    // the node is gone before it reads, and then falls back to its default of true.
    owner.reset();
    EXPECT_EQ(value.DataValue(), nullptr);
    EXPECT_TRUE(value.Value());
}

TEST_F(PopulatorTest, ObserversHearEveryWriteThatChangesWhatTheElementShows) {
    ElementValue<BooleanValue> value(*node, node->enabledSelf, true);
    int refreshes = 0;
    Connection connection = value.Observe([&] { ++refreshes; });

    // The stored value is false before this write too, so the holder sees no change. What is shown
    // goes from the default true to false, and observers have to hear that.
    node->enabledSelf.SetValue(false);
    EXPECT_EQ(refreshes, 1) << "the type's default, written first, still hides the element";
    node->enabledSelf.SetValue(false);
    EXPECT_EQ(refreshes, 1);
    node->enabledSelf.Unset();
    EXPECT_EQ(refreshes, 2) << "an unset shows the default again";
    EXPECT_TRUE(value.Value());
    // The stored value does change here, from false to true, but the element showed true already.
    node->enabledSelf.SetValue(true);
    EXPECT_EQ(refreshes, 2) << "the same as the default shows nothing new";
}

TEST_F(PopulatorTest, APollingPopulatorRefreshesEveryFrameWhileEnabledAndAnimatesFirst) {
    SceneObject& object = Build("name: Probe");
    auto& probe = Add<UiProbePopulator>(object);
    probe.node = node.get();
    Step();
    ASSERT_TRUE(probe.WasSetup());
    Step(2);
    // The first frame sets up and refreshes, then refreshes again as a normal frame. Two more
    // frames bring the journal to 4.
    EXPECT_EQ(probe.journal.size(), 4u) << "once at set-up, then in each of three frames";

    probe.journal.clear();
    probe.SetEnabled(false);
    Step(2);
    // Written while the probe is off, so only the refresh on enabling can show it without waiting
    // for a frame.
    node->enabledSelf.SetValue(false);
    probe.SetEnabled(true);
    EXPECT_EQ(probe.journal, std::vector<std::string>{"refresh off"}) << "at once on enable";
    Step();
    EXPECT_EQ(probe.journal.size(), 2u);

    probe.journal.clear();
    // With the animator running, a frame calls OnAnimate before Refresh, so the refresh shows what
    // the animation just wrote. Once it is stopped, only the refresh is left.
    node->StartAnimator();
    Step();
    node->StopAnimator();
    Step();
    EXPECT_EQ(probe.journal, (std::vector<std::string>{"animate", "refresh off", "refresh off"}));
    EXPECT_EQ(probe.setups, 1);
}

TEST_F(PopulatorTest, APopulatorThatCannotBeSetUpStaysOffForGood) {
    SceneObject& object = Build("name: Probe");
    auto& probe = Add<UiProbePopulator>(object);
    Step();
    EXPECT_FALSE(probe.Enabled());
    // Giving it a node and enabling it afterwards does not help: set-up is tried once, and setups
    // stays at 1.
    probe.node = node.get();
    probe.SetEnabled(true);
    Step(2);
    EXPECT_FALSE(probe.WasSetup());
    EXPECT_TRUE(probe.journal.empty());
    EXPECT_EQ(probe.setups, 1);
}

TEST_F(PopulatorTest, OnlyAPopulatorThatWasSetUpIsShutDown) {
    struct Case {
        const char* name;
        bool withNode, active;
        int shutdowns;
    };
    const Case cases[] = {
        {"set up", true, true, 1},
        {"its set-up failed", false, true, 0},
        {"its object was never active", true, false, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SceneObject& object = Build("name: Probe");
        auto& probe = Add<UiProbePopulator>(object);
        int shutdowns = 0;
        probe.shutdowns = &shutdowns;
        if (test.withNode) probe.node = node.get();
        // Switched off before the first frame, the object never reaches set-up, so there is
        // nothing to shut down.
        object.SetActive(test.active);
        Step();
        Destroy(object);
        // The object goes at the end of a frame, so the count is read only after this step.
        Step();
        EXPECT_EQ(shutdowns, test.shutdowns);
    }
}

TEST_F(PopulatorTest, RegisterTakesOnlyANodeOfItsKind) {
    SceneObject& object = Build("name: Probe");
    auto& probe = Add<UiProbePopulator>(object);
    auto canvasNode = MakeAsset<UiDataStorageNodeCanvas>();
    // The node's type is checked when it is registered, so a wrong one fails here and not later in
    // a refresh. Null is accepted and clears the node.
    EXPECT_THAT([&] { probe.Register(canvasNode.get()); }, Fails<InvalidCastError>("cannot show"));
    probe.Register(node.get());
    EXPECT_EQ(probe.Node(), node.get());
    probe.Register(nullptr);
    EXPECT_EQ(probe.Node(), nullptr);
}

TEST(SetPropertyUtilityTest, AssignsOnlyOnARealChange) {
    float number = 1;
    EXPECT_FALSE(SetPropertyUtility::SetStruct(number, 1.0f));
    EXPECT_TRUE(SetPropertyUtility::SetStruct(number, 2.0f));
    EXPECT_EQ(number, 2);
    number = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(SetPropertyUtility::SetStruct(number, std::numeric_limits<float>::quiet_NaN()));

    Colour colour(1, 1, 1, 1);
    EXPECT_FALSE(SetPropertyUtility::SetColor(colour, Colour(1, 1, 1, 1)));
    EXPECT_TRUE(SetPropertyUtility::SetColor(colour, Colour(1, 1, 1, 0.5f)));
    EXPECT_EQ(colour.a, 0.5f);
    colour.r = std::numeric_limits<float>::quiet_NaN();
    // SetColor compares the components plainly, and NaN differs from itself, so even the same
    // colour is assigned. SetStruct above treats two NaNs as equal.
    EXPECT_TRUE(SetPropertyUtility::SetColor(colour, colour)) << "a NaN component always assigns";

    auto sprite = std::make_shared<int>(1);
    std::shared_ptr<int> field;
    EXPECT_FALSE(SetPropertyUtility::SetClass(field, std::shared_ptr<int>()));
    EXPECT_TRUE(SetPropertyUtility::SetClass(field, sprite));
    EXPECT_FALSE(SetPropertyUtility::SetClass(field, sprite));
    // Null is a value like any other: replacing a pointer with it is a change, while null over
    // null is not.
    EXPECT_TRUE(SetPropertyUtility::SetClass(field, std::shared_ptr<int>()));
    EXPECT_EQ(field, nullptr);
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
