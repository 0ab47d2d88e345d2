// A new player's first hour with the shipped game, played by real taps through the playtest driver.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/canvas/rect_transform.h"
#include "engine/canvas/scroll_view.h"
#include "engine/render/camera.h"
#include "game/manager/idle_game_manager.h"
#include "game/menus/building_menu.h"
#include "game/menus/upgrade_cell.h"
#include "game/world/building.h"
#include "playtest/driver.h"
#include "playtest/ui_listing.h"
#include "support/engine_test.h"

namespace {

using namespace Engine;
using testing::Contains;
using testing::HasSubstr;

class StoryTest : public testing::Test {
protected:
    StoryTest() {
        options.launch.dataFolder = data.Path();
        options.epoch = 1'800'000'000;
        options.seed = 11;
        options.launch.experiment = "Control 1";
    }

    Playtest::Driver& Start() {
        driver.reset();
        out.str({});
        driver = std::make_unique<Playtest::Driver>(options, out);
        Run("ready");
        return *driver;
    }

    /// Carries out script lines; a line that cannot be carried out fails the test.
    void Run(const std::string& lines) {
        std::istringstream script(lines);
        for (std::string line; std::getline(script, line);) {
            try {
                driver->Execute(line);
            } catch (const Error& error) {
                ADD_FAILURE() << line << ": " << error.what();
            }
        }
    }

    nlohmann::json State() {
        out.str({});
        Run("state");
        return nlohmann::json::parse(out.str());
    }

    /// The buttons of that name on the screen, from the top down.
    std::vector<Playtest::UiListing::Button> Buttons(std::string_view name) const {
        std::vector<Playtest::UiListing::Button> found;
        for (const auto& button : Playtest::UiListing::Take(driver->ScreenSize()).buttons) {
            if (button.name == name || button.name.ends_with("/" + std::string(name))) found.push_back(button);
        }
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.rect.y < b.rect.y; });
        return found;
    }

    /// A finger on a button's centre, held for that long.
    void Press(const Playtest::UiListing::Button& button, double seconds = 0) {
        const Vector2 at{button.rect.Centre().x, driver->ScreenSize().y - button.rect.Centre().y};
        driver->Touch(at, at, seconds);
        Run("wait 0.5");
    }

    /// Plays on until a button of that name can be pressed, for at most ten minutes.
    bool WaitFor(std::string_view name) {
        const auto pressable = [&] {
            const auto found = Buttons(name);
            return std::any_of(found.begin(), found.end(), [](const auto& button) { return button.enabled; });
        };
        for (int step = 0; step < 120 && !pressable(); ++step) Run("wait 5");
        return pressable();
    }

    Game::IdleGameManager& Manager() const { return Require(FindComponent<Game::IdleGameManager>(true)); }

    Testing::TemporaryFolder data;
    Playtest::Options options;
    std::ostringstream out;
    std::unique_ptr<Playtest::Driver> driver;
};

TEST_F(StoryTest, ANewPlayersFirstHourByRealTaps) {
    Start();
    // The bus comes, civilians pass the gates, trainees queue, train and pay, and a regiment of twenty graduates.
    Run("wait 420");
    nlohmann::json state = State();
    EXPECT_GT(state["regiments"].get<int>(), 0);
    EXPECT_GT(state["payments"]["Area_Dojo"].get<int>(), 0);
    EXPECT_GT(state["trainees"].get<int>() + state["civilians"].get<int>(), 0);

    // Dragging pans and pinching zooms the academy's camera.
    const Camera& camera = Require(Camera::Main());
    const Vector3 before = camera.GetObject().Position();
    Run("drag 270 700 270 400 0.5\nwait 1");
    EXPECT_GT(glm::distance(camera.GetObject().Position(), before), 1.f);
    const float size = camera.orthographicSize;
    Run("pinch 2\nwait 1");
    EXPECT_LT(camera.orthographicSize, size);

    // A tap on the dojo opens its menu; a tap on a row buys a level, and the stations row adds a station.
    Run("money 5000\nlook Area_Dojo\ntap Area_Dojo\nwait 1");
    EXPECT_EQ(State()["menu"], "Generic2");
    const Game::Building& dojo =
        Require(Manager().GetBuildingsController()->GetBuildingById(Template::AreaId::Area_Dojo));
    const int stations = dojo.TotalActivities();
    const int purchases = State()["purchases"];
    std::vector<Playtest::UiListing::Button> rows = Buttons("buy");
    ASSERT_EQ(rows.size(), 4u);
    Press(rows[0]);
    EXPECT_EQ(State()["purchases"], purchases + 1);
    Press(rows[2]);
    EXPECT_GT(dojo.TotalActivities(), stations);
    // Holding a row keeps buying.
    const int held = State()["purchases"];
    Press(Buttons("buy")[0], 2);
    EXPECT_GT(State()["purchases"].get<int>(), held + 2);
    // The back key closes it, as the close button does.
    Run("back\nwait 1");
    EXPECT_EQ(State()["menu"], "None");

    // The headquarters list unlocks the next area; the gatehouse builds a gate.
    Run("tap management\nwait 1");
    EXPECT_EQ(State()["menu"], "Generic1");
    Press(Buttons("buy")[1]);
    EXPECT_THAT(State()["areas"], Contains("Area_ShootingRange"));
    Run("tap close\nwait 1\nlook Entrance\ntap Entrance\nwait 1");
    EXPECT_EQ(State()["menu"], "Generic3");
    const int gates = Manager().GetUpgradeLevel(Template::IdleUpgrade::Input3Modifier);
    Press(Buttons("buy").back());
    EXPECT_EQ(Manager().GetUpgradeLevel(Template::IdleUpgrade::Input3Modifier), gates + 1);
    Run("tap close\nwait 1");

    // Levelling up: the level button opens the dialogue once the bar is full, and collecting pays and levels up.
    Manager().SetXp(Manager().LevelUpXp());
    Run("wait 1");
    const int level = State()["level"];
    Run("tap level\nwait 1");
    EXPECT_EQ(State()["menu"], "LevelUp1");
    Run("tap collect\nwait 3");
    EXPECT_EQ(State()["level"], level + 1);

    // The settings open and close.
    Run("tap settings\nwait 1");
    EXPECT_EQ(State()["menu"], "Settings");
    Run("tap close\nwait 1");
    EXPECT_EQ(State()["menu"], "None");

    // Now and then the bubble drifts by: a tap shows its gift and collecting pays it. An offer doubles the pay.
    ASSERT_TRUE(WaitFor("bubble"));
    Press(Buttons("bubble")[0]);
    Run("wait 2");  // The gift's advert plays for a second and a half first.
    EXPECT_EQ(State()["menu"], "Reward");
    const double unpaid = State()["currency"];
    Run("tap collect\nwait 3");
    EXPECT_EQ(State()["menu"], "None");
    EXPECT_GT(State()["currency"].get<double>(), unpaid);
    ASSERT_TRUE(WaitFor("multiplier"));
    EXPECT_EQ(Manager().ProductMultiplier(), 1);
    Press(Buttons("multiplier")[0]);
    Run("wait 3");
    EXPECT_GT(Manager().ProductMultiplier(), 1);

    EXPECT_EQ(State()["errors"], 0);
}

// Over a building's menu the wheel and a drag are the menu's, in the gaps between its rows as on them: the list
// scrolls, or over its header nothing moves, and the world hidden behind the menu never pans or zooms.
TEST_F(StoryTest, OverAMenuTheWheelAndADragNeverMoveTheWorld) {
    Start();
    Run("look Area_Dojo\ntap Area_Dojo\nwait 1");
    ASSERT_EQ(State()["menu"], "Generic2");
    std::vector<Game::UpgradeCell*> cells = FindComponents<Game::UpgradeCell>();
    ASSERT_GE(cells.size(), 2u);
    const auto rectOf = [](const Component& component) {
        return Require(component.GetObject().GetComponent<RectTransform>()).ScreenRect();
    };
    std::sort(cells.begin(), cells.end(), [&](auto* a, auto* b) { return rectOf(*a).Max().y > rectOf(*b).Max().y; });
    const Vector2 gap{rectOf(*cells[0]).Centre().x, (rectOf(*cells[0]).Min().y + rectOf(*cells[1]).Max().y) / 2};
    ASSERT_GT(rectOf(*cells[0]).Min().y, rectOf(*cells[1]).Max().y);
    const ScrollView& list = Require(cells[0]->GetObject().GetComponentInParent<ScrollView>());
    const Vector2 header = Require(Require(FindComponent<Game::BuildingMenu>()).GetObject().Find("Header/Description"))
                               .GetComponent<RectTransform>()
                               ->ScreenRect()
                               .Centre();

    const Camera& camera = Require(Camera::Main());
    const Vector3 place = camera.GetObject().Position();
    const float size = camera.orthographicSize;
    const auto listAt = [&] { return Require(list.Content()).AnchoredPosition().y; };
    struct Case {
        const char* what;
        std::function<void()> play;
        bool scrolls;
    };
    const Case cases[] = {
        {"a wheel notch in a gap", [&] { driver->Wheel(gap, -2); }, true},
        {"a drag from a gap", [&] { driver->Touch(gap, gap - Vector2(0, 150), 0.4); }, true},
        {"a wheel notch over the header", [&] { driver->Wheel(header, 2); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Run("wait 2");
        const float before = listAt();
        c.play();
        Run("wait 0.1");
        EXPECT_EQ(listAt() != before, c.scrolls);
        Run("wait 2");
        EXPECT_EQ(camera.orthographicSize, size);
        EXPECT_EQ(camera.GetObject().Position(), place);
        EXPECT_EQ(State()["menu"], "Generic2");
    }
}

// With soldier classes each trainee trains only along its class's route: the recruits' Dojo and Shooting Range, so
// that Baddies Street earns nothing until the Jetpack Pad opens the agents, whose route ends there.
TEST_F(StoryTest, WithSoldierClassesTraineesFollowTheirClasssRoute) {
    options.launch.experiment = "SoldierClasses";
    Start();
    Run("money 100000\ntap management\nwait 1");
    const std::vector<Playtest::UiListing::Button> rows = Buttons("buy");
    ASSERT_GE(rows.size(), 4u);
    Press(rows[1]);
    Press(rows[3]);
    Run("back\nwait 1");
    EXPECT_THAT(State()["areas"], testing::ElementsAre("Area_Dojo", "Area_ShootingRange", "Area_Baddies"));
    Run("wait 240");
    nlohmann::json state = State();
    EXPECT_GT(state["payments"].value("Area_Dojo", 0), 0);
    EXPECT_GT(state["payments"].value("Area_ShootingRange", 0), 0);
    EXPECT_EQ(state["payments"].value("Area_Baddies", 0), 0);

    Run("tap management\nwait 1");
    Press(Buttons("buy")[2]);
    Run("back\nwait 1\nwait 300");
    state = State();
    EXPECT_GT(state["payments"].value("Area_Jetpack", 0), 0);
    EXPECT_GT(state["payments"].value("Area_Baddies", 0), 0);
    EXPECT_EQ(state["errors"], 0);
}

// Closing the game and coming back an hour later shows the pay for the time away in its dialogue, with nothing lost.
TEST_F(StoryTest, ComingBackLaterPaysTheTimeAwayThroughItsDialogue) {
    Start();
    Run("money 1000\nautoplay 30");
    const nlohmann::json left = State();
    EXPECT_EQ(left["errors"], 0);
    driver.reset();
    options.epoch = left["time"].get<double>() + 3600;
    Start();
    Run("wait 1");
    nlohmann::json back = State();
    EXPECT_EQ(back["menu"], "OfflineRewards2");
    EXPECT_EQ(back["areas"], left["areas"]);
    EXPECT_EQ(back["level"], left["level"]);
    const double away = back["deferred"];
    EXPECT_GT(away, 0);
    // The offers come back as the dialogue goes, with nothing in them that reads as a value before they have one.
    Run("tap collect");
    for (int frame = 0; frame < 60; ++frame) {
        Run("wait 0.02");
        for (const auto& text : Playtest::UiListing::Take(driver->ScreenSize()).texts)
            EXPECT_THAT(text.text, testing::Not(testing::AnyOf("x0", "0s"))) << frame;
    }
    Run("wait 2");
    back = State();
    EXPECT_EQ(back["menu"], "None");
    EXPECT_DOUBLE_EQ(back["deferred"].get<double>(), 0);
    EXPECT_GE(back["currency"].get<double>(), left["currency"].get<double>() + away);
    EXPECT_EQ(back["errors"], 0);
}

// The tour that play.sh takes without a display shows the game: a busy academy, a menu, a purchase, a closer look.
TEST_F(StoryTest, TheTourOfPlayShShowsABusyAcademyAMenuAPurchaseAndACloserLook) {
    std::ifstream file(Testing::ProjectFolder() / "tools" / "playtest" / "tour.playtest");
    std::stringstream tour;
    tour << file.rdbuf();
    std::string script = tour.str();
    Testing::TemporaryFolder pictures;
    for (std::size_t at; (at = script.find("PICTURES")) != std::string::npos;)
        script.replace(at, 8, pictures.Path().string());
    driver = std::make_unique<Playtest::Driver>(options, out);
    std::istringstream lines(script);
    ASSERT_EQ(driver->Run(lines), 0);
    int shots = 0;
    for (const auto& entry : std::filesystem::directory_iterator(pictures.Path()))
        shots += entry.path().extension() == ".png";
    EXPECT_EQ(shots, 4);
    // Its last answer is the state it ends in.
    const std::string answers = out.str();
    const std::size_t start = answers.find_last_of('\n', answers.size() - 2);
    const nlohmann::json state = nlohmann::json::parse(answers.substr(start == std::string::npos ? 0 : start + 1));
    EXPECT_GE(state["areas"].size(), 3u) << "some minutes in";
    EXPECT_GT(state["purchases"].get<int>(), 0);
    EXPECT_EQ(state["errors"], 0);
}

}  // namespace
