#include <optional>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/sprite.h"
#include "engine/canvas/text.h"
#include "engine/platform/input.h"
#include "engine/video/video_player.h"
#include "game/game_test.h"
#include "game/menus/idle_template_generic_menu.h"
#include "game/menus/pool_manager.h"
#include "game/menus/time_boost.h"
#include "game/menus/tutorial.h"
#include "game/world/vip_character.h"
#include "idle/main_menu/main_menu_panel.h"
#include "support/recording_opener.h"

namespace Testing {
namespace {

using Template::MainMenuPanel;
using Template::MenuState;

class MainMenuContentTest : public GameTest {};

// What the shipped main menu must hold for the code to work, though nothing draws it in this game: the bank's
// nodes, an icon per world and zone, and a place for each of the game's menus that takes the world's taps and closes
// on the back key.
TEST_F(MainMenuContentTest, TheShippedMainMenuSetsUpAndShowsTheGamesMenusInTheirStates) {
    Game::IdleGameManager& manager = StartGame();
    ASSERT_TRUE(StepUntil([&] { return manager.GetMainMenuPanel() != nullptr; }, 5));
    MainMenuPanel& panel = *manager.GetMainMenuPanel();
    for (int world = 0; world < manager.WorldCount(); ++world)
        EXPECT_NE(panel.PanelData().GetWorldSprite(world), nullptr);
    for (int zone = 0; zone < manager.ZoneCount(); ++zone) EXPECT_NE(panel.PanelData().GetZoneSprite(zone), nullptr);
    EXPECT_EQ(panel.ExperimentPanelData().experimentSelector->CurrentBooleanState(), manager.SupportsBank());

    // The development aids and the tutorial are built but not placed.
    EXPECT_EQ(Engine::FindComponent<Game::CashUIFeedback>(true), nullptr);
    EXPECT_EQ(Engine::FindComponent<Game::TimeBoost>(true), nullptr);
    EXPECT_EQ(Engine::FindComponent<Game::PanCamera>(true), nullptr);
    EXPECT_EQ(Engine::FindComponent<Game::TutorialController>(true), nullptr);

    Engine::SceneObject& root = Require(panel.GetScene()->Roots().front());
    // A stray game manager, found first by a search of the scenes, is not the one the menus' UI manager knows.
    Build("name: Stray\nactive: false\ncomponents: { IdleGameManager: {} }");
    const std::pair<std::string_view, const char*> requests[] = {
        {"Management", "Upgrade menus/Generic1/Management menu"},
        {"Area_Dojo", "Upgrade menus/Generic2/Building menu"},
        {"Entrance", "Upgrade menus/Generic3/Gate menu"},
        {"Classes", "Upgrade menus/Generic4/Barracks menu"},
    };
    // Behind the top row, a panel in the colour of the menu shown: a building's theme, clear for the management.
    const Engine::SceneObject& top = Require(root.Find("Hud/Top panel"));
    const auto topColour = [&] { return Require(top.GetComponent<Engine::Image>()).GetColour(); };
    const std::optional<Engine::Colour> topColours[] = {
        Engine::Colour(0xF4 / 255.f, 0xEC / 255.f, 0xDA / 255.f, 0),
        manager.GetBuildingTheme(Game::AreaId::Area_Dojo).primaryColour,
        std::nullopt,
        std::nullopt,
    };
    int index = 0;
    for (const auto& [request, menu] : requests) {
        // As a tap opens them: an area with its building.
        if (const std::optional<Game::AreaId> area = Game::FindArea(request)) {
            manager.OpenPanel(*area);
        } else {
            manager.OpenPanel(request);
        }
        Wait(0.5);
        EXPECT_TRUE(Require(root.Find(menu)).ActiveInHierarchy()) << request;
        EXPECT_EQ(Require(root.Find(menu)->GetComponent<Game::IdleTemplateGenericMenu>()).GameManager(), &manager);
        EXPECT_TRUE(top.ActiveInHierarchy()) << request;
        if (const std::optional<Engine::Colour>& colour = topColours[index++]) {
            EXPECT_EQ(topColour(), *colour) << request;
        }
        // The back key closes each, as its close button does.
        app->Service<Engine::Input>().SetKeys(Engine::Input::Bit(Engine::Key::Back));
        Step();
        app->Service<Engine::Input>().SetKeys(0);
        Wait(0.5);
        EXPECT_EQ(panel.CurrentMenuState(), MenuState::None);
        EXPECT_FALSE(Require(root.Find(menu)).ActiveInHierarchy()) << request;
        EXPECT_FALSE(top.ActiveInHierarchy()) << request;
    }
}

// While a boost runs, its badge shows under the running multiplier; it goes again when the boost ends.
TEST_F(MainMenuContentTest, TheShippedMainMenuShowsTheBadgeOfTheBoostThatRuns) {
    Game::IdleGameManager& manager = StartGame();
    ASSERT_TRUE(StepUntil([&] { return manager.GetMainMenuPanel() != nullptr; }, 5));
    Engine::SceneObject& root = Require(manager.GetMainMenuPanel()->GetScene()->Roots().front());
    Wait(0.5);

    using Boost = Template::MetaDataStorageIdleBoostOpportunity::Type;
    const auto badge = [&](const char* name) { return Require(root.Find(name)).LocalScale().x; };
    EXPECT_EQ(badge("Hud/Running/Boosts/XP boost"), 0);
    EXPECT_EQ(badge("Hud/Running/Boosts/Income boost"), 0);
    manager.BoostHasStarted(Boost::Income);
    Wait(0.5);
    EXPECT_EQ(badge("Hud/Running/Boosts/XP boost"), 0);
    EXPECT_FLOAT_EQ(badge("Hud/Running/Boosts/Income boost"), 1);
    manager.BoostHasEnded(Boost::Income);
    Wait(0.5);
    EXPECT_EQ(badge("Hud/Running/Boosts/Income boost"), 0);
}

// Another game's promotion slides in at the side once the player beside its folded slot has the video ready, opens
// its page when tapped, and folds away when it ends.
TEST_F(MainMenuContentTest, TheShippedMainMenuShowsAPromotionOnceItsVideoIsReady) {
    auto& opener = static_cast<RecordingOpener&>(
        app->Provide<Engine::UrlOpener>(std::make_shared<RecordingOpener>(std::vector<std::string>{"http", "https"})));
    Game::IdleGameManager& manager = StartGame();
    ASSERT_TRUE(StepUntil([&] { return manager.GetMainMenuPanel() != nullptr; }, 5));
    MainMenuPanel& panel = *manager.GetMainMenuPanel();
    Engine::SceneObject& root = Require(panel.GetScene()->Roots().front());
    Wait(0.5);

    const Engine::SceneObject& button = Require(root.Find("Hud/Offers/Promotion slot/promotion"));
    EXPECT_FALSE(button.ActiveInHierarchy());
    int impressions = 0;
    int clicks = 0;
    panel.ShowCrossPromotion(
        "http://127.0.0.1:9/promotion.mp4", "https://example.com/game", [&] { ++impressions; }, [&] { ++clicks; });
    Step();
    EXPECT_FALSE(button.ActiveInHierarchy());
    Require(Require(root.Find("Hud/Promotion player")).GetComponent<Engine::VideoPlayer>()).prepareCompleted();
    Wait(1);
    EXPECT_TRUE(button.ActiveInHierarchy());
    EXPECT_EQ(impressions, 1);

    // A finger on it, as a player taps.
    const Engine::Vector2 centre = Require(button.GetComponent<Engine::RectTransform>()).ScreenRect().Centre();
    for (const Engine::TouchPhase phase : {Engine::TouchPhase::Began, Engine::TouchPhase::Ended}) {
        app->Service<Engine::Input>().SetTouches({{0, centre, {}, phase}});
        Step();
    }
    app->Service<Engine::Input>().SetTouches({});
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://example.com/game"});

    panel.HideCrossPromotion();
    Wait(1);
    EXPECT_FALSE(button.ActiveInHierarchy());
    EXPECT_FALSE(panel.CrossPromotionAssigned());
}

// From its first frame the main menu shows no value that it has not been given: the offers' slots fold shut at
// set-up with nothing in them. A building's menu slides its cards up over a warm backdrop that stays in place and
// fades in.
TEST_F(MainMenuContentTest, TheShippedMainMenuShowsNoValueBeforeItsDataAndSlidesOnlyTheCards) {
    Game::IdleGameManager& manager = StartGame();
    ASSERT_TRUE(StepUntil([&] { return manager.GetMainMenuPanel() != nullptr; }, 5));
    Engine::SceneObject& root = Require(manager.GetMainMenuPanel()->GetScene()->Roots().front());
    const auto shown = [](const Engine::SceneObject& within) {
        std::vector<std::string> texts;
        for (const Engine::Text* text : within.GetComponentsInChildren<Engine::Text>()) {
            const Engine::Rect rect = Require(text->GetObject().GetComponent<Engine::RectTransform>()).ScreenRect();
            if (text->IsActiveAndEnabled() && !text->GetText().empty() && rect.width > 0 && rect.height > 0)
                texts.push_back(text->GetText());
        }
        return texts;
    };
    for (int frame = 0; frame < 40; ++frame) {
        EXPECT_EQ(shown(Require(root.Find("Hud/Offers"))), std::vector<std::string>{}) << frame;
        EXPECT_EQ(shown(Require(root.Find("Hud/Running"))), std::vector<std::string>{}) << frame;
        Step();
    }

    const Engine::SceneObject& backdrop = Require(root.Find("Upgrade menus/Menu backdrop"));
    const auto& fade = Require(backdrop.GetComponent<Engine::CanvasGroup>());
    const Engine::Rect screen = Require(backdrop.GetComponent<Engine::RectTransform>()).ScreenRect();
    manager.OpenPanel(Game::AreaId::Area_Dojo);
    Wait(0.12);
    EXPECT_TRUE(backdrop.ActiveInHierarchy());
    EXPECT_GT(fade.Alpha(), 0.2f);
    EXPECT_LT(fade.Alpha(), 0.8f);
    EXPECT_EQ(Require(backdrop.GetComponent<Engine::RectTransform>()).ScreenRect(), screen);
    Wait(0.3);
    EXPECT_EQ(fade.Alpha(), 1);
}

// An info card's sprite draws its shadow inside the card's rectangle: every line on the card keeps a padding from
// the edge that is drawn, on the gatehouse's card and on a building's.
TEST_F(MainMenuContentTest, TheMenusInfoCardsKeepTheirLinesPaddedFromTheDrawnEdge) {
    Game::IdleGameManager& manager = StartGame();
    ASSERT_TRUE(StepUntil([&] { return manager.GetMainMenuPanel() != nullptr; }, 5));
    Engine::SceneObject& root = Require(manager.GetMainMenuPanel()->GetScene()->Roots().front());
    const std::pair<std::optional<Game::AreaId>, const char*> menus[] = {
        {Game::AreaId::Entrance, "Upgrade menus/Generic3/Gate menu/Info"},
        {Game::AreaId::Area_Dojo, "Upgrade menus/Generic2/Building menu/Info"},
    };
    constexpr float padding = 12;
    for (const auto& [area, path] : menus) {
        manager.OpenPanel(*area);
        Wait(0.5);
        const Engine::SceneObject& card = Require(root.Find(path));
        const auto& image = Require(card.GetComponent<Engine::Image>());
        const Engine::Sprite& sprite = Require(image.ActiveSprite().get());
        const auto& rect = Require(card.GetComponent<Engine::RectTransform>());
        const float pixels = rect.ScreenRect().width / rect.LocalRect().width;
        const float shadow =
            std::ceil(sprite.shadowSize + std::max(std::abs(sprite.shadowOffset.x), std::abs(sprite.shadowOffset.y)));
        const float inset = (shadow / image.PixelsPerUnit() + padding) * pixels;
        const Engine::Rect edge = rect.ScreenRect();
        int lines = 0;
        for (const Engine::Text* text : card.GetComponentsInChildren<Engine::Text>()) {
            if (!text->IsActiveAndEnabled() || text->GetText().empty()) continue;
            const Engine::Rect at = Require(text->GetObject().GetComponent<Engine::RectTransform>()).ScreenRect();
            EXPECT_GE(at.x - edge.x, inset) << path << ": " << text->GetText();
            EXPECT_GE(at.y - edge.y, inset) << path << ": " << text->GetText();
            EXPECT_GE(edge.Max().x - at.Max().x, inset) << path << ": " << text->GetText();
            EXPECT_GE(edge.Max().y - at.Max().y, inset) << path << ": " << text->GetText();
            ++lines;
        }
        EXPECT_GE(lines, 2) << path;
        manager.CloseGenericMenu();
        Wait(0.5);
    }
}

}  // namespace
}  // namespace Testing
