/*
 * Checks how template experiment variables get their values: from configured defaults, from
 * override texts in the store and from texts set while running. The fixture starts a manager and
 * initialises it, after which variables are read through accessors or found by key. Store() is the
 * state shared by the tests and the manager, under StoredExperiments joined to the variable's key
 * with no separator. Overrides have to be stored before the manager is initialised, because a
 * variable then keeps its value in memory.
 */
#include "services/experiments/template_experiment_manager.h"

#include "services/services_test.h"

namespace Kelvane::Testing {
namespace {

using Template::ContinueLayout;
using Template::IVariable;
using Template::NotificationInfoDefaults;
using Template::TemplateExperimentDefaults;
using Template::TemplateExperimentManager;
using ::Testing::Fails;

class TemplateExperimentManagerTest : public ServicesTest {
protected:
    // Starts and initialises in one step, so a test that wants stored overrides must write them
    // before calling this.
    TemplateExperimentManager& Build(TemplateExperimentDefaults defaults = {}, std::function<void()> custom = nullptr) {
        auto& manager = StartWith<TemplateExperimentManager>();
        manager.Initialise(defaults, NotificationInfoDefaults(), custom);
        return manager;
    }
};

TEST_F(TemplateExperimentManagerTest, BuildsTheTemplateVariablesFromTheConfiguredDefaults) {
    auto& manager = StartWith<TemplateExperimentManager>();
    // No variables exist before Initialise, so the accessor throws instead of handing out a
    // default.
    EXPECT_THAT([&] { manager.AdvertInterval(); }, Fails<InvalidOperationError>("built once"));

    TemplateExperimentDefaults defaults;
    defaults.adsBannersEnabled = false;
    bool hookRan = false;
    // The hook runs inside Initialise, when the variables can already be read. hookRan is checked
    // afterwards because the expectation in the hook would be skipped in silence if the hook did
    // not run.
    manager.Initialise(defaults, NotificationInfoDefaults(), [&] {
        hookRan = true;
        EXPECT_EQ(manager.AdvertInterval().Value(), 120);
    });

    EXPECT_TRUE(hookRan);
    EXPECT_EQ(manager.VariableMap().size(), 43u);
    // Sorted by key, notification_10 would come before reward_percentage_low, so these two ends
    // show that the map keeps a different order.
    EXPECT_EQ(manager.VariableMap().begin()->first, "reward_percentage_low");
    EXPECT_EQ(std::prev(manager.VariableMap().end())->first, "notification_10");
    EXPECT_EQ(manager.AdsEnabled().Value(), 1);
    EXPECT_EQ(manager.AdsBannersEnabled().Value(), 0);
    EXPECT_EQ(manager.ContinueLayout().Value(), ContinueLayout::Layout01);
    EXPECT_EQ(manager.Notification04().Value(), Vector2(1440, 30));
    EXPECT_EQ(manager.Notification04().StringValue(), "(1440.0, 30.0)");
    // The list counts from zero while the keys count from one, so index 9 holds notification_10.
    EXPECT_EQ(manager.AllNotificationInfoVariables().at(9)->Id(), "notification_10");
    // A key can be created once and a manager initialised once; repeating either throws.
    EXPECT_THAT([&] { manager.CreateIntegerVariable("advert_interval", 1); }, Fails<DuplicateKeyError>());
    EXPECT_THAT([&] { manager.Initialise(defaults, {}, nullptr); }, Fails<InvalidOperationError>());
}

TEST_F(TemplateExperimentManagerTest, StoredOverridesAreReadInvariantlyAndUnreadableOnesGiveTheDefault) {
    Store().SetString("StoredExperimentsadvert_interval", "1.5");
    // A comma is not a decimal point whatever the machine's locale, so "1,5" is unreadable and the
    // default of 60 is used, while "1.5" above is read as 1.5.
    Store().SetString("StoredExperimentsadvert_block_time", "1,5");
    Store().SetString("StoredExperimentsgame_limit_1", "7");
    Store().SetString("StoredExperimentsgame_limit_2", "seven");
    Store().SetString("StoredExperimentsads_enabled", "0");
    // A layout may be stored as its number, counted from zero: 1 gives Layout02.
    Store().SetString("StoredExperimentscontinue_layout", "1");
    Store().SetString("StoredExperimentsnotification_01", "(5, 6)");
    Store().SetString("StoredExperimentsnotification_02", "5;6");

    auto& manager = Build();

    EXPECT_EQ(manager.AdvertInterval().Value(), 1.5);
    EXPECT_EQ(manager.AdvertBlockTime().Value(), 60);
    EXPECT_EQ(manager.GameLimit1().Value(), 7);
    EXPECT_EQ(manager.GameLimit2().Value(), 1);
    EXPECT_EQ(manager.AdsEnabled().Value(), 0);
    EXPECT_EQ(manager.ContinueLayout().Value(), ContinueLayout::Layout02);
    EXPECT_EQ(manager.Notification01().Value(), Vector2(5, 6));
    EXPECT_EQ(manager.Notification02().Value(), Vector2(0, 0));
}

TEST_F(TemplateExperimentManagerTest, EachKindAcceptsItsOwnTextsAndStoresThemUnchanged) {
    auto& manager = Build();
    struct Case {
        std::string key, text;
        bool accepted;
        std::string value;
    };
    // The rows run in order against one manager, so a refused row expects the value left by the
    // last accepted row for its key. " 42 " sets 42, and then "4.2" and 9999999999, which is
    // beyond a 32-bit integer, both leave it at 42.
    const std::vector<Case> cases{
        {"game_limit_1", " 42 ", true, "42"},
        {"game_limit_1", "4.2", false, "42"},
        {"game_limit_1", "9999999999", false, "42"},
        {"advert_interval", "-2.5e1", true, "-25"},
        {"advert_interval", "1,000", false, "-25"},
        {"continue_layout", "layout02", true, "Layout02"},
        {"continue_layout", "7", false, "Layout02"},
        {"notification_03", "120, 50", true, "(120.0, 50.0)"},
        {"notification_03", "( 1 , 2 )", true, "(1.0, 2.0)"},
        {"notification_03", "1;2", false, "(1.0, 2.0)"},
        {"notification_03", "1, 2, 3", false, "(1.0, 2.0)"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.key + " '" + test.text + "'");
        IVariable& variable = Require(manager.FindVariable(test.key));
        // Taken before the call, so that a refused text can be shown to leave the store as it was.
        const std::string before(Store().GetString("StoredExperiments" + test.key));
        EXPECT_EQ(variable.SetAndStoreValue(test.text), test.accepted);
        EXPECT_EQ(variable.StringValue(), test.value);
        // The store keeps the text as given, spaces included, while StringValue gives the
        // normalised form: " 42 " is stored but "42" is shown.
        EXPECT_EQ(Store().GetString("StoredExperiments" + test.key), test.accepted ? test.text : before);
    }

    auto& flag = manager.CreateBooleanVariable("game_flag", false);
    for (const char* yes : {"YES", "on", "1", "True"}) {
        EXPECT_TRUE(flag.SetValue(yes) && flag.Value()) << yes;
        // Switching back to false in each round means the next yes text has to change the value
        // itself to pass.
        EXPECT_TRUE(flag.SetValue("Off") && !flag.Value());
    }
    EXPECT_FALSE(flag.SetValue("y"));
    EXPECT_EQ(flag.StringValue(), "False");
}

TEST_F(TemplateExperimentManagerTest, VariantsAreLoggedForKnownKeysAndOverridesClearForTheNextStart) {
    auto& manager = Build();
    std::vector<std::string> logged;
    manager.SetExperimentLogger([&](std::string_view experiment, std::string_view variant) {
        logged.push_back(std::string(experiment) + "=" + std::string(variant));
    });

    manager.ActivateExperimentVariant("no_such_key", "1");
    // An unreadable variant for a known key is still logged but not stored; an unknown key is
    // neither.
    manager.ActivateExperimentVariant("advert_interval", "soon");
    manager.ActivateExperimentVariant("advert_block_time", "30");

    EXPECT_THAT(logged, testing::ElementsAre("advert_interval=soon", "advert_block_time=30"));
    EXPECT_FALSE(Store().HasKey("StoredExperimentsadvert_interval"));
    EXPECT_EQ(Store().GetString("StoredExperimentsadvert_block_time"), "30");

    manager.PrepareForActivate();
    EXPECT_EQ(Store().GetString("StoredExperimentsadvert_block_time"), "");
    // PrepareForActivate clears the stored text but not the value in memory, so 30 lasts for this
    // run.
    EXPECT_EQ(manager.AdvertBlockTime().Value(), 30);
}

}  // namespace
}  // namespace Kelvane::Testing
