/*
 * Checks how GameAnalyticsController turns named events with typed entries into calls on the
 * analytics service, and how AnalyticsLog writes such calls to disk. The controller tests read the
 * calls back as JSON text through `sdk`. The log test works in a temporary folder with a small
 * size limit, so that the log has to be split.
 */
#include "services/analytics/game_analytics_controller.h"

#include <fstream>

#include "services/services_test.h"

namespace Kelvane::Testing {
namespace {

using Analytics::EnumValue;
using Analytics::EventData;
using Analytics::EventValue;
using Analytics::GameAnalyticsController;

class GameAnalyticsControllerTest : public ServicesTest {
protected:
    // Logs one event and returns the calls it caused. Take() must also clear the record, since the
    // table test sends its rows through one controller and compares each result by itself.
    std::vector<std::string> Send(const std::string& name, std::vector<std::pair<std::string, EventValue>> entries) {
        EventData data;
        for (auto& [key, value] : entries) data.Add(key, value);
        controller.LogCustomEvent(name, data);
        return sdk->Take();
    }

    GameAnalyticsController controller;
};

// The player's id has to reach the service before it is initialised. Repeated calls cause nothing,
// and activating again after a pause switches submission back on instead of initialising a second
// time.
TEST_F(GameAnalyticsControllerTest, StartsTheServiceOnceAndSwitchesSubmission) {
    controller.SetPlayerId("p");
    controller.Activate();
    controller.Activate();
    controller.Deactivate();
    controller.Deactivate();
    controller.Activate();
    controller.SetExperiment("Control 1");
    EXPECT_THAT(sdk->Take(), testing::ElementsAre(R"({"call":"userId","id":"p"})", R"({"call":"initialise"})",
                                                  R"({"call":"submission","enabled":false})",
                                                  R"({"call":"submission","enabled":true})",
                                                  R"({"call":"dimension01","value":"Control 1"})"));
}

// The controller is not activated here, so the mapping from events to calls does not depend on
// Activate().
TEST_F(GameAnalyticsControllerTest, OnlyFourEventNamesReachTheServiceAndValuesAreReadByExactType) {
    struct Case {
        std::string name;
        // The exact C++ type counts: an Amount of 3.f gives a resource call, while the double 3.0
        // makes the whole event disappear. In a Design event a Value of 2.0 is left out but the
        // event is still sent.
        std::vector<std::pair<std::string, EventValue>> data;
        // Empty when the event is dropped: a name outside the four, Design without "0",
        // Progression without "First", Debug without "Value".
        std::vector<std::string> calls;
    };
    // Design joins "0", "1", "2" with colons and stops at the first gap, so "0" and "2" alone give
    // "A". A part that is there with the wrong type counts as empty text: A, the int 5 and true
    // give "A::", and the null at "3" adds nothing. In Progression an unknown status such as
    // "start" becomes Undefined, and "Third" is ignored when "Second" is absent.
    const std::vector<Case> cases{
        {"First_Launch", {{"Platform", std::string("Linux")}}, {}},
        {"Design",
         {{"0", std::string("Upgrade")}, {"1", std::string("Product")}, {"2", std::string("3")}, {"Value", 12.5f}},
         {R"({"call":"design","id":"Upgrade:Product:3","value":12.5})"}},
        {"Design", {{"0", std::string("A")}, {"2", std::string("C")}}, {R"({"call":"design","id":"A"})"}},
        {"Design",
         {{"0", std::string("A")}, {"1", std::int32_t(5)}, {"2", true}, {"3", nullptr}, {"Value", 2.0}},
         {R"({"call":"design","id":"A::"})"}},
        {"Design", {{"Value", 1.f}}, {}},
        {"Resource",
         {{"FlowType", std::string("Sink")},
          {"ItemType", std::string("Upgrade")},
          {"ItemID", std::string("Library")},
          {"Amount", 3.f},
          {"Currency", std::string("Coins")}},
         {R"({"call":"resource","flow":"Sink","currency":"Coins","amount":3.0,"itemType":"Upgrade","itemId":"Library"})"}},
        {"Resource",
         {{"FlowType", std::string("Sink")},
          {"ItemType", std::string("Upgrade")},
          {"ItemID", std::string("Library")},
          {"Amount", 3.0},
          {"Currency", std::string("Coins")}},
         {}},
        {"Progression",
         {{"Status", std::string("Start")}, {"First", std::string("game")}},
         {R"({"call":"progression","status":"Start","first":"game"})"}},
        {"Progression",
         {{"Status", std::string("start")},
          {"First", std::string("game")},
          {"Third", std::string("x")},
          {"Score", std::int32_t(7)}},
         {R"({"call":"progression","status":"Undefined","first":"game","score":7})"}},
        {"Progression", {{"Status", EnumValue{"Start", 1}}, {"Second", std::string("level")}}, {}},
        {"Debug",
         {{"Value", std::string("RV display error: gone")}},
         {R"({"call":"error","severity":"Debug","message":"RV display error: gone"})"}},
        {"Debug", {}, {}},
    };
    for (const Case& test : cases) {
        // Several rows share a name, so the number of entries helps to tell which one failed.
        SCOPED_TRACE(test.name + " " + std::to_string(test.data.size()));
        EXPECT_EQ(Send(test.name, test.data), test.calls);
    }
}

TEST(AnalyticsLogTest, WritesJsonLinesOnlyWhenGivenAFolderAndKeepsTheLogBounded) {
    ::Testing::TemporaryFolder folder;
    // An empty path means no folder was given: calls are accepted, but there is no file to name.
    AnalyticsLog silent{std::filesystem::path()};
    silent.Initialise();
    silent.AddDesignEvent("A", std::nullopt);
    EXPECT_TRUE(silent.File().empty());

    AnalyticsLog log(folder.Path() / "Logs", 200);
    // Logged before Initialise(), so it must not be written.
    log.AddDesignEvent("before", std::nullopt);
    log.Initialise();
    // One such line takes 46 characters and a line break, so ten need 470 bytes. With a limit of
    // 200 the log has to move lines to analytics.1.jsonl at least once.
    for (int index = 0; index < 10; ++index) log.AddDesignEvent("Upgrade:" + std::to_string(index), 1.5f);

    const auto lines = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        std::vector<std::string> read;
        for (std::string line; std::getline(in, line);) read.push_back(line);
        return read;
    };
    const std::vector<std::string> current = lines(log.File());
    const std::vector<std::string> older = lines(folder.Path() / "Logs" / "analytics.1.jsonl");
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(older.empty());
    EXPECT_LE(std::filesystem::file_size(log.File()), 200u);
    // The newest line must be in the current file, whatever was moved out before it.
    EXPECT_EQ(current.back(), R"({"call":"design","id":"Upgrade:9","value":1.5})");
    EXPECT_THAT(older, testing::Not(testing::Contains(testing::HasSubstr("before"))));
}

}  // namespace
}  // namespace Kelvane::Testing
