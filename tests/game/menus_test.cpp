#include <gmock/gmock.h>

#include <algorithm>
#include <set>

#include "data/localisation/locale.h"
#include "engine/animation/animator.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/image.h"
#include "engine/canvas/recycling_list.h"
#include "engine/canvas/scroll_view.h"
#include "engine/canvas/text.h"
#include "engine/canvas/ui_particles.h"
#include "engine/core/format.h"
#include "engine/core/maths.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/scene/resources.h"
#include "engine/scene/settings.h"
#include "game/game_test.h"
#include "game/menus/building_menu.h"
#include "game/menus/entrance_menu.h"
#include "game/menus/management_menu.h"
#include "game/menus/pool_manager.h"
#include "game/menus/time_boost.h"
#include "game/menus/upgrade_cell.h"
#include "game/world/building.h"
#include "game/world/bus_stop.h"
#include "game/world/character.h"
#include "game/world/drag_camera.h"
#include "game/world/entrance.h"
#include "ui/model/ui_manager.h"

namespace Testing {
namespace {

using namespace Game;
using testing::HasSubstr;
using State = UpgradeCell::UpgradeState;
using IgnoreCost = Template::IdleTemplateGameManager::IgnoreCost;

/// The game, with the four menus under a canvas of their own, closed, as the main-menu panel holds them.
class MenusTest : public GameTest {
protected:
    IdleGameManager& Start() {
        IdleGameManager& started = StartGame();
        SceneObject& canvas = Build(R"(
name: Menus
components: { Canvas: {}, CanvasScaler: { scaleMode: ScaleWithScreenSize, referenceResolution: [750, 1334] }, PoolManager: {} }
children:
  - { template: menus/management_menu }
  - { template: menus/building_menu }
  - { template: menus/entrance_menu }
  - { template: menus/barracks_menu }
)");
        management = &Menu(canvas, 0);
        building = &Menu(canvas, 1);
        gates = &Menu(canvas, 2);
        barracks = &Menu(canvas, 3);
        TakeEvents();
        return started;
    }

    static SceneObject& Menu(SceneObject& canvas, int index) { return canvas.Child(index); }

    template <class M>
    M& Open(SceneObject& menu) {
        menu.SetActive(true);
        Step();
        return Require(menu.GetComponent<M>());
    }

    static void Close(SceneObject& menu) { menu.SetActive(false); }

    static std::string TextOf(const Ref<Text>& text) { return text ? text->GetText() : std::string(); }

    int Events(std::string_view part) {
        const std::vector<std::string> taken = TakeEvents();
        return static_cast<int>(std::count_if(
            taken.begin(), taken.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; }));
    }

    SceneObject *management = nullptr, *building = nullptr, *gates = nullptr, *barracks = nullptr;
};

// Made from its template by a populator, a menu is initialised with the UI manager, through whose start-up it finds
// the game's manager, and shows itself: its first opening already has the cached texts.
TEST_F(MenusTest, AMenuInitialisedByAPopulatorFindsTheGameThroughItsUiManager) {
    IdleGameManager& manager = Start();
    auto& ui = Require(FindComponent<Kelvane::Ui::UiManager>(true));
    manager.OpenPanel(AreaId::Area_Dojo);
    SceneObject& made = Instantiate(*LoadResource<SceneObject>("menus/building_menu"), building->Parent());
    auto& menu = Require(made.GetComponent<BuildingMenu>());
    ASSERT_FALSE(made.ActiveSelf());
    menu.Initialise(&ui);
    EXPECT_TRUE(made.ActiveSelf());
    EXPECT_EQ(menu.GameManager(), &manager);
    ASSERT_EQ(menu.InfoTexts().size(), 4u);
    EXPECT_THAT(menu.InfoTexts()[1]->GetText(), testing::EndsWith(" s"));
    menu.Initialise(&ui);
    EXPECT_EQ(menu.Cells().size(), 4u);
}

// A building's menu: a row and a stat line per kind of the building, texts cached before its first opening, a
// purchase through the economy that adds a station to the area, and rows matched to the next building's kinds.
TEST_F(MenusTest, ABuildingMenuShowsItsKindsAndBuysThroughTheEconomy) {
    IdleGameManager& manager = Start();
    Building& dojo = Require(manager.GetBuildingsController()->GetBuildingById(AreaId::Area_Dojo));
    manager.OpenPanel(AreaId::Area_Dojo);
    auto& menu = Open<BuildingMenu>(*building);
    ASSERT_EQ(menu.Cells().size(), dojo.idleUpgrades.size());
    ASSERT_EQ(menu.InfoTexts().size(), dojo.idleUpgrades.size());
    EXPECT_EQ(TextOf(menu.titleText), "Dojo");
    // The suffixes were there at the first opening.
    EXPECT_EQ(menu.InfoTexts()[1]->GetText(), menu.FormatInfoText(IdleUpgrade::ProcessingRate, "Area_Dojo"));
    EXPECT_THAT(menu.InfoTexts()[1]->GetText(), testing::EndsWith(" s"));
    UpgradeCell& stations = *menu.Cells()[2];
    ASSERT_EQ(stations.Upgrade(), IdleUpgrade::ProcessingCapacity1);
    EXPECT_EQ(TextOf(stations.titleText), "Stations");
    const double price = manager.GetUpgradeCost(IdleUpgrade::ProcessingCapacity1, "Area_Dojo");
    EXPECT_EQ(TextOf(stations.costText), "$" + Kelvane::Ui::UiManager::ShortValue(price));

    // Too poor: grey, and a press reaching the menu buys nothing.
    manager.SetCurrency(0);
    menu.UpdateCells(false);
    EXPECT_EQ(stations.State(), State::cantafford);
    EXPECT_FALSE(stations.Pressable());
    EXPECT_TRUE(menu.BuyPressed(stations, {}, IdleUpgrade::ProcessingCapacity1));
    EXPECT_EQ(manager.GetUpgradeLevel(IdleUpgrade::ProcessingCapacity1, "Area_Dojo"), 0);

    manager.SetCurrency(1e9);
    menu.UpdateCells(false);
    const int stationsBefore = dojo.TotalActivities();
    stations.buyButton->Press();
    Step();
    EXPECT_EQ(manager.GetUpgradeLevel(IdleUpgrade::ProcessingCapacity1, "Area_Dojo"), 1);
    EXPECT_EQ(manager.Currency(), 1e9 - price);
    EXPECT_GT(dojo.TotalActivities(), stationsBefore);
    EXPECT_EQ(Events("0=Upgrade 1=ProcessingCapacity1 2=1"), 1);
    EXPECT_EQ(TextOf(stations.levelText), "2");

    // Its coins burst once: reopening the menu does not play the last purchase's burst again.
    Close(*building);
    Open<BuildingMenu>(*building);
    for (UiParticles* burst : building->GetComponentsInChildren<UiParticles>()) {
        EXPECT_EQ(burst->AliveCount(), 0) << burst->GetObject().Path();
    }

    // Bought to the end: gold, and another press only refreshes.
    while (stations.State() != State::maxedOut) stations.buyButton->Press();
    const int top = manager.GetUpgradeLevel(IdleUpgrade::ProcessingCapacity1, "Area_Dojo");
    EXPECT_FALSE(menu.BuyPressed(stations, {}, IdleUpgrade::ProcessingCapacity1));
    EXPECT_EQ(manager.GetUpgradeLevel(IdleUpgrade::ProcessingCapacity1, "Area_Dojo"), top);

    // The bus stop has two kinds: the first two rows go, the last two stay and are set up again.
    Close(*building);
    const std::vector<UpgradeCell*> before = menu.Cells();
    manager.OpenPanel(AreaId::BusStop);
    Open<BuildingMenu>(*building);
    ASSERT_EQ(menu.Cells().size(), 2u);
    EXPECT_EQ(menu.Cells()[0], before[2]);
    EXPECT_EQ(menu.Cells()[0]->Upgrade(), IdleUpgrade::InputRate);
    EXPECT_EQ(menu.InfoTexts().size(), 2u);
    Close(*building);
    manager.OpenPanel(AreaId::Area_Dojo);
    Open<BuildingMenu>(*building);
    ASSERT_EQ(menu.Cells().size(), 4u);
    EXPECT_EQ(menu.Cells()[1], before[3]);
}

// A menu is made once and shown again at each opening: a list scrolled, or still gliding, when its menu closed opens
// at the top and stays there.
TEST_F(MenusTest, EveryMenuOpensWithItsListAtTheTopAtRest) {
    IdleGameManager& manager = Start();
    struct Case {
        SceneObject* menu;
        std::string_view panel;
    };
    for (const Case& c : {Case{building, "Area_Dojo"}, Case{building, "BusStop"}, Case{gates, "Entrance"},
                          Case{management, "Management"}}) {
        SCOPED_TRACE(c.panel);
        const std::optional<AreaId> area = FindArea(c.panel);
        area ? manager.OpenPanel(*area) : manager.OpenPanel(c.panel);
        // The first opening initialises the menu.
        for (int opening = 0; opening < 2; ++opening) {
            Close(*c.menu);
            c.menu->SetActive(true);
            Step(30);
        }
        ScrollView& list = Require(c.menu->GetComponentInChildren<ScrollView>(true));
        const auto top = [&] { return Require(list.Content()).ScreenRect().Max().y; };
        const float first = top();
        list.SetVelocity({0, 3000});
        Step(5);
        ASSERT_GT(top(), first + 10);
        Close(*c.menu);

        // The area list brings its first row past its top padding, a few pixels, as at every opening.
        c.menu->SetActive(true);
        Step();
        EXPECT_NEAR(top(), first, 3);
        EXPECT_EQ(list.Velocity(), Vector2(0));
        Step(30);
        EXPECT_NEAR(top(), first, 0.5f);
        Close(*c.menu);
        Step();
    }
}

// Opened with neither a building nor a known class, as the menu buttons or an unknown collider would, the menu
// shows nothing and throws nothing; a locked area's menu shows its texts but refreshes no row.
TEST_F(MenusTest, ABuildingMenuWithoutABuildingShowsNothing) {
    IdleGameManager& manager = Start();
    manager.OpenPanel(AreaId::Area_Dojo);
    auto& menu = Open<BuildingMenu>(*building);
    Close(*building);
    manager.OpenPanel(std::string_view("Management"));
    Open<BuildingMenu>(*building);
    EXPECT_TRUE(menu.Cells().empty());
    EXPECT_EQ(TextOf(menu.titleText), "");
    Close(*building);
    manager.CurrentSoldierClass = "nobody";
    Open<BuildingMenu>(*building);
    EXPECT_TRUE(menu.Cells().empty());
    Wait(1.5);

    Close(*building);
    manager.OpenPanel(AreaId::Area_Car);
    ASSERT_FALSE(manager.GetAreaUnlocked(AreaId::Area_Car));
    Open<BuildingMenu>(*building);
    EXPECT_EQ(TextOf(menu.titleText), "Race Track");
    ASSERT_FALSE(menu.Cells().empty());
    EXPECT_EQ(TextOf(menu.Cells()[0]->costText), "");
}

// A purchase of pay moves the bar toward the next milestone, from no less than 0.05, over real time.
TEST_F(MenusTest, APayPurchaseFillsTheMilestoneBar) {
    IdleGameManager& manager = Start();
    manager.SetCurrency(1e9);
    manager.OpenPanel(AreaId::Area_Dojo);
    auto& menu = Open<BuildingMenu>(*building);
    UpgradeCell& pay = *menu.Cells()[0];
    ASSERT_EQ(pay.Upgrade(), IdleUpgrade::Product);
    EXPECT_EQ(menu.productSlider->Value(), 0);
    pay.buyButton->Press();
    EXPECT_TRUE(menu.SliderMoving());
    Wait(1);
    const auto [last, next] = manager.GetMilestones(IdleUpgrade::Product, AreaId::Area_Dojo).value();
    const float expected =
        std::max(0.05f, InverseLerp(static_cast<float>(last - 1), static_cast<float>(next),
                                    static_cast<float>(manager.GetUpgradeLevel(IdleUpgrade::Product, "Area_Dojo"))));
    EXPECT_FLOAT_EQ(menu.productSlider->Value(), expected);
}

// Opened, the bar shows the way from the last milestone to the next; the purchase that reaches a milestone fills the
// bar and then empties it, while a purchase of another kind there empties it at once.
TEST_F(MenusTest, AMilestoneFillsTheBarAndStartsItOver) {
    IdleGameManager& manager = Start();
    manager.SetCurrency(1e9);
    auto level = [&] { return manager.GetUpgradeLevel(IdleUpgrade::Product, "Area_Dojo"); };
    for (int bought = 0; bought < 4; ++bought) manager.Upgrade(IdleUpgrade::Product, "Area_Dojo");
    auto milestones = [&] { return manager.GetMilestones(IdleUpgrade::Product, AreaId::Area_Dojo).value(); };
    const auto [last, next] = milestones();
    manager.OpenPanel(AreaId::Area_Dojo);
    auto& menu = Open<BuildingMenu>(*building);
    Slider& bar = *menu.productSlider;
    EXPECT_FLOAT_EQ(bar.Value(),
                    InverseLerp(static_cast<float>(last), static_cast<float>(next), static_cast<float>(level())));

    // Up to the purchase that reaches the next milestone; display levels count from one.
    UpgradeCell& pay = *menu.Cells()[0];
    while (level() < next - 2) manager.Upgrade(IdleUpgrade::Product, "Area_Dojo");
    menu.UpdateCells(false);
    ASSERT_TRUE(menu.infoPanelAnimator) << "the info card plays the milestone";
    Animator& card = *menu.infoPanelAnimator;
    float fullest = 0;
    bool filling = false, milestone = false;
    pay.buyButton->Press();
    ASSERT_NE(milestones().first, last) << "the purchase passed a milestone";
    for (int frame = 0; frame < 300; ++frame) {
        Step();
        fullest = std::max(fullest, bar.Value());
        filling = filling || card.GetBool("Upgrade_Product");
        milestone = milestone || card.IsInState("Milestone");
    }
    EXPECT_GT(fullest, 0.98f);
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_TRUE(filling);
    EXPECT_TRUE(milestone);
    EXPECT_FALSE(card.GetBool("Upgrade_Product"));

    bar.SetValue(0.5f);
    menu.Cells()[1]->buyButton->Press();
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_FALSE(menu.SliderMoving());
}

// The menu refreshes its rows once a second while open, and not at all when closed within the second.
TEST_F(MenusTest, OpenMenusRefreshEverySecond) {
    IdleGameManager& manager = Start();
    manager.SetCurrency(0);
    manager.OpenPanel(AreaId::Area_Dojo);
    auto& menu = Open<BuildingMenu>(*building);
    UpgradeCell& pay = *menu.Cells()[0];
    EXPECT_EQ(pay.State(), State::cantafford);
    manager.SetCurrency(1e9);
    Wait(0.5);
    Close(*building);
    EXPECT_FALSE(menu.Refreshing());
    Wait(1);
    EXPECT_EQ(pay.State(), State::cantafford);
    manager.SetCurrency(0);
    Open<BuildingMenu>(*building);
    manager.SetCurrency(1e9);
    Wait(0.9);
    EXPECT_EQ(pay.State(), State::cantafford);
    Wait(0.2);
    EXPECT_EQ(pay.State(), State::upgradeable);
}

// Holding buy repeats: 1 second after the press, then 0.3 seconds apart five times, then every 0.1 seconds. A row
// that closes under the finger lets go, so that it does not buy by itself at the next opening.
TEST_F(MenusTest, HoldingBuyRepeatsAndClosingLetsGo) {
    IdleGameManager& manager = Start();
    manager.SetCurrency(1e12);
    manager.OpenPanel(AreaId::Area_Dojo);
    auto& menu = Open<BuildingMenu>(*building);
    UpgradeCell& pay = *menu.Cells()[0];
    auto level = [&] { return manager.GetUpgradeLevel(IdleUpgrade::Product, "Area_Dojo"); };
    std::vector<double> times;
    pay.OnPointerDown();
    const double start = App().Time().UnscaledTime();
    for (int frame = 0; frame < 178; ++frame) {
        const int was = level();
        Step();
        if (level() != was) times.push_back(App().Time().UnscaledTime() - start);
    }
    pay.OnPointerUp();
    const double expected[] = {1.0, 1.3, 1.6, 1.9, 2.2, 2.5, 2.6, 2.7, 2.8, 2.9};
    ASSERT_EQ(times.size(), std::size(expected));
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], expected[i], 0.04) << i;
    Wait(2);
    const int released = level();
    EXPECT_EQ(released, 10);

    pay.OnPointerDown();
    Close(*building);
    Open<BuildingMenu>(*building);
    Wait(3);
    EXPECT_EQ(level(), released);
    EXPECT_FALSE(pay.Held());
}

// The gate menu: a row per gate bought and one that builds the next; the stat lines count them; a gate that cannot
// be paid for is not built and nothing throws; once every gate is built the last row goes.
TEST_F(MenusTest, TheGateMenuBuildsGatesUntilTheCap) {
    IdleGameManager& manager = Start();
    manager.OpenPanel(AreaId::Entrance);
    auto& menu = Open<EntranceMenu>(*gates);
    const int cap = manager.GetGatesCap();
    ASSERT_EQ(manager.GetUpgradeLevel(IdleUpgrade::Input3Modifier), 0);
    ASSERT_EQ(menu.Cells().size(), 2u);
    EXPECT_EQ(menu.Cells()[0]->Id(), "Gate_01");
    EXPECT_EQ(menu.Cells()[1]->Id(), "Entrance");
    EXPECT_EQ(TextOf(menu.Cells()[1]->levelText), "");
    EXPECT_EQ(TextOf(menu.titleText), "Gatehouse");
    EXPECT_EQ(menu.InfoTexts()[0]->GetText(), "Gates open: 1 of " + std::to_string(cap));
    EXPECT_EQ(menu.InfoTexts()[1]->GetText(), "Places at each gate: 8");
    // The gate's description has no space before its suffix.
    EXPECT_THAT(TextOf(menu.Cells()[0]->desciptionText), testing::MatchesRegex("Check-in: [0-9.]+s"));

    manager.SetCurrency(0);
    EXPECT_TRUE(menu.BuyPressed(*menu.Cells()[1], {}, IdleUpgrade::Input3Modifier));
    EXPECT_TRUE(menu.BuyPressed(*menu.Cells()[0], {}, IdleUpgrade::Input3Rate));
    EXPECT_EQ(manager.GetUpgradeLevel(IdleUpgrade::Input3Modifier), 0);
    EXPECT_EQ(manager.GetUpgradeLevel(IdleUpgrade::Input3Rate, "Gate_01"), 0);

    manager.SetCurrency(1e15);
    menu.UpdateCells(false);
    menu.Cells().back()->buyButton->Press();
    ASSERT_EQ(menu.Cells().size(), 3u);
    EXPECT_EQ(menu.Cells()[1]->Id(), "Gate_02");
    EXPECT_EQ(Events("0=Gate Unlocked 1=1"), 1);
    EXPECT_EQ(menu.InfoTexts()[0]->GetText(), "Gates open: 2 of " + std::to_string(cap));
    while (menu.Cells().back()->Id() == "Entrance") menu.Cells().back()->buyButton->Press();
    EXPECT_EQ(static_cast<int>(menu.Cells().size()), cap);
    EXPECT_EQ(manager.GetUpgradeLevel(IdleUpgrade::Input3Modifier), cap - 1);
    EXPECT_FALSE(menu.BuyPressed(*menu.Cells()[0], {}, IdleUpgrade::Input3Modifier));

    // Opened without a building, as by the menu buttons, it shows the entrance all the same.
    Close(*gates);
    manager.OpenPanel(std::string_view("Management"));
    Open<EntranceMenu>(*gates);
    EXPECT_EQ(TextOf(menu.titleText), "Gatehouse");
    EXPECT_EQ(static_cast<int>(menu.Cells().size()), cap);
}

// The area list: a row per building but the entrance, in the economy's order; an open area is gold and a press on
// it buys nothing; a locked one is unlocked, with its design event counting the days since the first start.
TEST_F(MenusTest, TheAreaListUnlocksAreas) {
    IdleGameManager& manager = Start();
    manager.SetCurrency(600);
    auto& menu = Open<ManagementMenu>(*management);
    RecyclingList& list = Require(menu.List());
    ASSERT_TRUE(StepUntil([&] { return list.RowAt(2) != nullptr; }, 1));
    ASSERT_EQ(list.TotalCount(), manager.GetBuildingsController()->BuildingsCount());
    // Every row has its place in the economy's order, which ends at the last of them.
    ASSERT_EQ(list.TotalCount(), manager.AreaCount());
    EXPECT_EQ(TextOf(menu.titleText), "Headquarters");
    auto row = [&](int index) -> UpgradeCell& {
        return Require(Require(list.RowAt(index)).GetComponent<UpgradeCell>());
    };
    EXPECT_EQ(row(0).Id(), "Area_Dojo");
    EXPECT_EQ(row(0).State(), State::maxedOut);
    EXPECT_EQ(row(1).Id(), AreaName(manager.GetAreaIdByIndex(1)));
    EXPECT_EQ(TextOf(row(0).titleText), "Dojo");
    EXPECT_FALSE(row(0).CanHoldBuy());
    EXPECT_FALSE(menu.BuyPressed(row(0), {}, IdleUpgrade::InputRate));

    UpgradeCell& range = row(1);
    ASSERT_EQ(range.Id(), "Area_ShootingRange");
    EXPECT_EQ(range.State(), State::upgradeable);
    EXPECT_EQ(row(2).State(), State::cantafford);
    range.buyButton->Press();
    EXPECT_TRUE(manager.GetAreaUnlocked(AreaId::Area_ShootingRange));
    EXPECT_EQ(range.State(), State::maxedOut);
    EXPECT_EQ(Events("0=Area Unlocked 1=Area_ShootingRange 2=0000"), 1);
    EXPECT_FALSE(menu.BuyPressed(range, {}, IdleUpgrade::InputRate));

    Close(*management);
    EXPECT_EQ(list.TotalCount(), 0);
}

// With soldier classes: the barracks list each class with its badge of upgrades to buy, or why it is locked; a press
// opens the class's upgrade menu, which shows the areas the class trains at and no product bar.
TEST_F(MenusTest, TheBarracksOpenAClassMenu) {
    app->GetSettings().Set("experiment", "SoldierClasses");
    IdleGameManager& manager = Start();
    std::vector<std::string> opened;
    Connection recording =
        manager.OpenUpgradePanelAction.Add([&](std::string_view name) { opened.emplace_back(name); });
    manager.SetCurrency(1e9);
    auto& list = Open<ManagementMenu>(*barracks);
    EXPECT_EQ(TextOf(list.titleText), "Barracks");
    RecyclingList& rows = Require(list.List());
    ASSERT_TRUE(StepUntil([&] { return rows.RowAt(1) != nullptr; }, 1));
    ASSERT_EQ(rows.TotalCount(), static_cast<int>(manager.GetSoldierClassIds().size()));
    auto row = [&](int index) -> UpgradeCell& {
        return Require(Require(rows.RowAt(index)).GetComponent<UpgradeCell>());
    };
    UpgradeCell& recruit = row(0);
    ASSERT_EQ(recruit.Id(), "recruit");
    EXPECT_EQ(recruit.State(), State::upgradeable);
    EXPECT_TRUE(recruit.badge->ActiveSelf());
    EXPECT_EQ(TextOf(recruit.badgeText), "2");
    EXPECT_EQ(TextOf(recruit.costText), "Upgrade");
    EXPECT_EQ(row(1).State(), State::locked);
    EXPECT_EQ(TextOf(row(1).lockedText), "Opens with Jetpack Pad");

    recruit.buyButton->Press();
    EXPECT_EQ(opened, std::vector<std::string>{"recruit"});
    EXPECT_EQ(manager.CurrentSoldierClass, "recruit");
    EXPECT_EQ(manager.CurrentBuilding(), nullptr);
    Close(*barracks);
    // A row at its maximum looks it from the first frame of the rows just made.
    manager.SetCurrency(1e18);
    while (manager.CanUpgrade(IdleUpgrade::SoldierClassRate, "recruit", IgnoreCost::No))
        manager.Upgrade(IdleUpgrade::SoldierClassRate, "recruit");
    manager.SetCurrency(1e9);
    auto& menu = Open<BuildingMenu>(*building);
    EXPECT_EQ(menu.Mode(), MenuType::Classes);
    ASSERT_EQ(menu.Cells().size(), 2u);
    EXPECT_EQ(menu.Cells()[1]->State(), State::maxedOut);
    EXPECT_TRUE(Require(menu.Cells()[1]->GetComponent<Animator>()).GetBool("MaxedOut"));
    EXPECT_EQ(menu.Cells()[0]->Id(), "recruit");
    EXPECT_EQ(TextOf(menu.titleText), "Recruits");
    EXPECT_EQ(TextOf(menu.descriptionText), "");
    EXPECT_FALSE(menu.productSlider->GetObject().Parent()->ActiveSelf());
    const auto labels = menu.areasPanel->Areas();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(TextOf(labels[1]->label), "Shooting Range");

    // A class that trains at three areas after one that trained at two shows a third label; going back hides it.
    Close(*building);
    manager.CurrentSoldierClass = "agent";
    Open<BuildingMenu>(*building);
    ASSERT_EQ(menu.areasPanel->Areas().size(), 3u);
    Close(*building);
    manager.CurrentSoldierClass = "recruit";
    Open<BuildingMenu>(*building);
    EXPECT_FALSE(menu.areasPanel->Areas()[2]->GetObject().ActiveSelf());

    menu.Cells()[0]->buyButton->Press();
    EXPECT_EQ(manager.GetUpgradeLevel(IdleUpgrade::SoldierClassValue, "recruit"), 1);
}

// With soldier classes every area, once open, trains the trainees of some class that is open by then, and every
// class has its own icon, colour, name and description.
TEST_F(MenusTest, WithSoldierClassesEveryAreaLiesOnTheRouteOfAClassOpenByThen) {
    app->GetSettings().Set("experiment", "SoldierClasses");
    IdleGameManager& manager = StartGame();
    const auto themes = app->GetResources().Load<ThemeCollection>("menus/class_themes");
    ASSERT_TRUE(themes);
    const std::vector<AreaId> order = Require(manager.GetBuildingsController()).BuildingOrder();
    const auto place = [&](AreaId area) { return std::find(order.begin(), order.end(), area) - order.begin(); };
    std::set<AreaId> trained;
    const std::vector<std::string> ids = manager.GetSoldierClassIds();
    for (int index = 0; index < static_cast<int>(ids.size()); ++index) {
        const auto& soldierClass = Require(manager.GetSoldierClass(index));
        const std::string& id = soldierClass.classId;
        SCOPED_TRACE(id);
        for (const AreaId area : manager.GetAreasToVisit(id)) {
            if (place(soldierClass.unlockDependency) <= place(area)) trained.insert(area);
        }
        const ThemeCollection::Theme& theme = themes->GetTheme(id);
        EXPECT_EQ(theme.id, id);
        EXPECT_TRUE(theme.themeIcon);
        for (const std::string& key : {id, id + "_description"})
            EXPECT_THAT(manager.Localise(key, "classes"), testing::Not(HasSubstr("loc_"))) << key;
    }
    for (const AreaId area : order) EXPECT_TRUE(trained.count(area)) << Template::AreaName(area) << " trains nobody";
}

// Kinds without a stat of their own give the level line; the pay line reads the world's prefix afresh.
TEST_F(MenusTest, StatLinesFollowTheirKind) {
    IdleGameManager& manager = Start();
    manager.OpenPanel(AreaId::Area_Dojo);
    auto& menu = Open<BuildingMenu>(*building);
    const std::string level = FormatNumber(manager.GetUpgradeLevelDisplay(IdleUpgrade::Input3Rate, "Gate_01"));
    EXPECT_EQ(menu.FormatInfoText(IdleUpgrade::Input3Rate, "Gate_01"), "Check-in: Lv." + level);
    EXPECT_EQ(menu.FormatInfoText(IdleUpgrade::Product, "Area_Dojo"),
              "Pay: $" + Kelvane::Ui::UiManager::ShortValue(manager.GetProductValue("Area_Dojo")));
    EXPECT_THAT(menu.FormatInfoText(IdleUpgrade::InputCapacity1, "Area_Dojo"),
                testing::MatchesRegex("Bus Seats: [0-9]+"));
}

// The shipped academy: layer 14 holds a tap collider per building, plus the headquarters' and, under the soldier
// classes' object, the barracks', and nothing else.
TEST_F(MenusTest, TheAcademyHasATapColliderPerBuildingAndList) {
    IdleGameManager& manager = Start();
    std::vector<std::string> targets;
    for (BoxCollider* collider : FindComponents<BoxCollider>(true)) {
        if (collider->GetObject().Layer() != 14) continue;
        const Building* owner = collider->GetComponentInParent<Building>(true);
        targets.push_back(owner ? std::string(AreaName(owner->GetAreaId())) : collider->GetObject().Name());
        if (!owner && collider->GetObject().Name() == "Classes") {
            EXPECT_NE(collider->GetComponentInParent<SoldierClasses>(true), nullptr);
        }
    }
    std::vector<std::string> expected = {"Management", "Classes", "Entrance", "BusStop"};
    for (const Building* each : manager.GetBuildingsController()->Buildings()) {
        if (each->GetAreaId() != AreaId::Entrance) expected.emplace_back(AreaName(each->GetAreaId()));
    }
    EXPECT_THAT(targets, testing::UnorderedElementsAreArray(expected));
}

// A drag's rays see only the ground: a finger that crosses from the grass behind the dojo onto its tap box keeps the
// ground point under it, rather than jumping to the box's top.
TEST_F(MenusTest, ADragAcrossABuildingKeepsTheGroundUnderTheFinger) {
    IdleGameManager& manager = StartGame();
    auto* drag = FindComponent<DragCameraController>();
    ASSERT_NE(drag, nullptr);
    const Camera& camera = *Camera::Main();
    const Physics& physics = App().Service<Physics>();
    const auto onTapBox = [&](Vector2 screen) {
        const auto hit = physics.Raycast(camera.ScreenPointToRay(screen));
        return hit && hit->collider->GetObject().Layer() == 14;
    };
    const auto ground = [&](Vector2 screen) {
        const Ray ray = camera.ScreenPointToRay(screen);
        return ray.origin - ray.direction * (ray.origin.y / ray.direction.y);
    };
    // Up the screen from the dojo's centre to the first pixel past its tap box, where the grass lies behind its top.
    Vector2 on = Vector2(camera.WorldToScreenPoint(
        manager.GetBuildingsController()->GetBuildingById(AreaId::Area_Dojo)->GetObject().Position()));
    ASSERT_TRUE(onTapBox(on));
    Vector2 off = on;
    while (onTapBox(off) && off.y < camera.PixelRect().height) off.y += 1;
    on = off - Vector2(0, 1);
    ASSERT_TRUE(onTapBox(on) && !onTapBox(off));

    SceneObject& target = *drag->MainFollow();
    Input& input = App().Service<Input>();
    input.SetTouches({{0, off, {0, 0}, TouchPhase::Began}});
    Step();
    ASSERT_TRUE(drag->Active()) << "the finger went down off the interface";
    const Vector3 before = target.Position();
    const Vector3 expected = ground(off) - ground(on);
    input.SetTouches({{0, on, on - off, TouchPhase::Moved}});
    Step();
    EXPECT_LT(glm::distance(target.Position() - before, expected), 0.01f);
}

// Pools hand out their copies round-robin, grow only as asked, and replace a copy that died with its parent.
TEST_F(MenusTest, PoolsReuseTheirCopiesInTurn) {
    Start();
    SceneObject& root = Build("name: Pools\ncomponents: { PoolManager: {} }\nchildren: [{ name: Holder }]");
    PoolManager& pools = Require(root.GetComponent<PoolManager>());
    SceneObject& holder = root.Child(0);
    const SceneObject& prefab = *LoadResource<SceneObject>("menus/buy_effect");
    SceneObject& first = pools.ReuseObject(prefab, {}, {}, &root);
    EXPECT_EQ(pools.Count(prefab), 4);
    EXPECT_TRUE(first.ActiveSelf());
    SceneObject* taken[3];
    for (SceneObject*& each : taken) each = &pools.ReuseObject(prefab, {}, {}, &root);
    EXPECT_EQ(&pools.ReuseObject(prefab, {}, {}, &root), &first);

    const SceneObject& other = *LoadResource<SceneObject>("menus/stat_line");
    pools.CreatePool(other, 3, &holder);
    pools.CreatePool(other, 3, &holder);
    EXPECT_EQ(pools.Count(other), 3);
    const SceneObject& single = *LoadResource<SceneObject>("menus/area_label");
    pools.CreatePool(single, 1, &holder);
    pools.CreatePool(single, 1, &holder);
    EXPECT_EQ(pools.Count(single), 2);

    // The forms for elements move no copy under another parent and need a pool; one paints every image.
    EXPECT_EQ(pools.ReuseObject(*LoadResource<SceneObject>("menus/coins_popup"), Vector2(5, 5), {}), nullptr);
    SceneObject* painted = pools.ReuseObject(single, Vector2(40, 60), {}, Colour(1, 0, 0, 1));
    ASSERT_NE(painted, nullptr);
    EXPECT_EQ(painted->Parent(), &holder);
    EXPECT_TRUE(painted->ActiveSelf());
    Step();
    EXPECT_EQ(Vector2(painted->Position()), Vector2(40, 60));
    for (Image* image : painted->GetComponentsInChildren<Image>(true))
        EXPECT_EQ(image->GetColour(), Colour(1, 0, 0, 1));

    Destroy(holder);
    Step();
    EXPECT_EQ(pools.Count(other), 0);
    SceneObject& again = pools.ReuseObject(other, {}, {}, &root);
    EXPECT_TRUE(again.ActiveInHierarchy());
    EXPECT_EQ(again.Parent(), &root);
}

// The scene's pool manager is looked for again only once the one found has gone.
TEST_F(MenusTest, ThePoolManagerFoundIsKeptUntilItGoes) {
    Start();
    PoolManager* first = PoolManager::Instance();
    ASSERT_NE(first, nullptr);
    Destroy(*first);
    Step();
    PoolManager* next = PoolManager::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next, FindComponent<PoolManager>(true));
    for (PoolManager* pools : FindComponents<PoolManager>(true)) Destroy(*pools);
    Step();
    EXPECT_EQ(PoolManager::Instance(), nullptr);
}

/// A copy of the application-wide pool that counts what it is told.
class Shell final : public Component, public IPooledObject {
public:
    static void Describe(TypeBuilder<Shell>& type) { type.Base<Component>(); }
    void Recycle() override { ++recycled; }
    SceneObject& GetTransform() override { return GetObject(); }
    int recycled = 0;
};

// The application-wide pool hands out what waits first, makes more when nothing does, takes copies back at the end
// of the list and skips those that were destroyed with a scene; its root outlives scene loads.
TEST_F(MenusTest, TheApplicationsPoolLendsAndTakesBack) {
    Register<Shell>();
    SceneObject& holder = Build("name: Holder");
    SceneObject& prefab = SceneObject::Create("Shell");
    prefab.AddComponent<Shell>();
    prefab.SetActive(false);
    Pool& pool = App().Service<Pool>();
    pool.Precache<Shell>(prefab, 2);
    ASSERT_TRUE(pool.Initialised());
    SceneObject& root = Require(pool.PoolRoot());
    EXPECT_EQ(root.Name(), "ObjectPool");
    EXPECT_EQ(pool.Waiting(prefab), 2);
    const std::vector<SceneObject*> made = {&root.Child(0), &root.Child(1)};
    EXPECT_FALSE(made[0]->ActiveSelf());

    Shell& first = pool.GetObject<Shell>(prefab, &holder);
    EXPECT_EQ(&first.GetObject(), made[0]);
    EXPECT_EQ(first.GetObject().Parent(), &holder);
    EXPECT_TRUE(first.GetObject().ActiveInHierarchy());
    EXPECT_EQ(&pool.GetObject<Shell>(prefab, &holder).GetObject(), made[1]);
    Shell& fresh = pool.GetObject<Shell>(prefab, nullptr);
    EXPECT_TRUE(fresh.GetObject().ActiveSelf());
    EXPECT_EQ(pool.Waiting(prefab), 0);

    pool.Recycle(prefab, first);
    EXPECT_EQ(first.recycled, 1);
    EXPECT_EQ(first.GetObject().Parent(), &root);
    pool.Recycle(prefab, fresh);
    Destroy(first.GetObject());
    Step();
    EXPECT_EQ(&pool.GetObject<Shell>(prefab, &holder), &fresh);
    EXPECT_THROW(pool.GetObject<Camera>(prefab, &holder), InvalidOperationError);
    app->GetScenes().Unload(app->GetScenes().Active());
    Step();
    EXPECT_TRUE(pool.PoolRoot());
}

// A paid trainee's amount pops up 5 units above them, turned to face the camera, and plays again when reused; the
// coin effect plays out and switches itself off.
TEST_F(MenusTest, PaidAmountsPopUpAboveTheTrainee) {
    IdleGameManager& manager = Start();
    SceneObject& root = Build(R"(
name: Feedback
components: { PoolManager: {}, CashUIFeedback: { coins: menus/coins_popup, cam: Eye } }
children: [{ name: Eye, rotation: [40, 45, 0], components: { Camera: {} } }]
)");
    Step();
    // The academy's own trainees report their scene object when they are paid; this listener runs after the pop-up's.
    Ref<SceneObject> trainee;
    double paid = 0;
    std::vector<Vector3> popUpsAt;
    CoinsPopUp* shown = nullptr;
    const Connection watching = manager.ProductHasProcessed.Add([&](int, double value, Object* subject) {
        auto* object = dynamic_cast<SceneObject*>(subject);
        if (trainee || !object || !object->GetComponent<Character>()) return;
        trainee = *object;
        paid = value;
        for (CoinsPopUp* popUp : root.GetComponentsInChildren<CoinsPopUp>()) {
            popUpsAt.push_back(popUp->GetObject().Position() - object->Position());
            shown = popUp;
        }
    });
    for (int second = 0; second < 120 && !trainee; ++second) Step(60);
    ASSERT_TRUE(trainee) << "no trainee was paid in two minutes";
    ASSERT_EQ(popUpsAt.size(), 1u);
    EXPECT_LT(glm::distance(popUpsAt[0], Vector3(0, 5, 0)), 1e-4f);
    EXPECT_EQ(TextOf(shown->text), "$" + FormatNumber(paid, {}, Kelvane::Locale::CultureInfo()));
    const Quaternion facing = root.Find("Eye")->Rotation();
    EXPECT_NEAR(std::abs(glm::dot(shown->text->GetObject().Rotation(), facing)), 1, 1e-4);
    EXPECT_EQ(root.GetComponentsInChildren<CoinsPopUp>(true).size(), 10u);

    SceneObject& coin = Instantiate(*LoadResource<SceneObject>("menus/coin_effect"), &root);
    Step();
    EXPECT_TRUE(coin.ActiveSelf());
    Wait(1);
    EXPECT_FALSE(coin.ActiveSelf());
}

// S and D held together run the game five times as fast; once they have been, the base scale is written back every
// frame, and until then another's scale stands.
TEST_F(MenusTest, TimeBoostSpeedsUpWhileSAndDAreHeld) {
    Start();
    App().Time().SetTimeScale(2);
    TimeBoost& boost = Require(Build("name: Boost\ncomponents: { TimeBoost: {} }").GetComponent<TimeBoost>());
    EXPECT_EQ(boost.baseTimeScale, 2);
    Input& input = App().Service<Input>();
    const auto frameWith = [&](std::initializer_list<Key> keys) {
        std::uint64_t held = 0;
        for (const Key key : keys) held |= Input::Bit(key);
        input.SetKeys(held);
        Step();
        return App().Time().TimeScale();
    };
    App().Time().SetTimeScale(3);
    EXPECT_EQ(frameWith({Key::S}), 3);
    EXPECT_EQ(frameWith({Key::S, Key::D}), 10);
    EXPECT_TRUE(boost.pressed);
    EXPECT_EQ(frameWith({Key::S, Key::D, Key::Shift}), 10);
    EXPECT_EQ(frameWith({Key::D}), 2);
    App().Time().SetTimeScale(0.5f);
    EXPECT_EQ(frameWith({}), 2);
    EXPECT_TRUE(boost.pressed);
}

}  // namespace
}  // namespace Testing
