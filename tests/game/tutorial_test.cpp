#include <gmock/gmock.h>

#include "engine/canvas/image.h"
#include "engine/platform/preferences.h"
#include "game/game_test.h"
#include "game/menus/menu_themes.h"
#include "game/menus/tutorial.h"

namespace Testing {
namespace {

using namespace Game;

/// Holds while `holds` is set, and counts how often it was asked.
class FlagCondition final : public TutorialCondition {
public:
    static void Describe(TypeBuilder<FlagCondition>& type) { type.Base<TutorialCondition>(); }
    bool GetIsVerified(TutorialController&) override {
        ++asked;
        return holds;
    }
    bool holds = false;
    int asked = 0;
};

/// Counts its runs.
class CountAction final : public TutorialAction {
public:
    static void Describe(TypeBuilder<CountAction>& type) { type.Base<TutorialAction>(); }
    void Execute(TutorialController&) override { ++runs; }
    int runs = 0;
};

class TutorialTest : public GameTest {
protected:
    TutorialTest() { Register<FlagCondition, CountAction>(); }

    std::shared_ptr<TutorialState> State(const std::string& id, std::shared_ptr<FlagCondition> condition) {
        auto state = MakeAsset<TutorialState>();
        state->id = id;
        if (condition) state->conditions.push_back(condition);
        state->actions.push_back(actions.emplace_back(MakeAsset<CountAction>()));
        return state;
    }

    TutorialController& Controller(std::vector<std::shared_ptr<TutorialState>> states) {
        auto& controller = SceneObject::Create("Tutorial").AddComponent<TutorialController>();
        controller.states = std::move(states);
        controller.Setup(Require(FindComponent<IdleGameManager>(true)));
        return controller;
    }

    std::vector<std::shared_ptr<CountAction>> actions;
};

// A state whose conditions already hold, or that has none, still runs its actions, once, and is stored as done; a
// state waits while its conditions fail and they are asked every late frame; with every state done the controller
// stops.
TEST_F(TutorialTest, StatesRunTheirActionsOnceInOrder) {
    StartGame();
    auto open = MakeAsset<FlagCondition>();
    open->holds = true;
    auto later = MakeAsset<FlagCondition>();
    TutorialController& controller =
        Controller({State("first", nullptr), State("second", open), State("third", later)});
    EXPECT_EQ(controller.CurrentState()->id, "first");
    Step();
    EXPECT_EQ(actions[0]->runs, 1);
    EXPECT_EQ(App().Service<Preferences>().GetInt("Tutorial_first"), 1);
    Step();
    EXPECT_EQ(actions[1]->runs, 1);
    EXPECT_EQ(controller.CurrentState()->id, "third");
    Step(3);
    EXPECT_EQ(later->asked, 3);
    EXPECT_EQ(actions[2]->runs, 0);
    later->holds = true;
    Step(2);
    EXPECT_EQ(actions[2]->runs, 1);
    EXPECT_EQ(controller.CurrentState(), nullptr);
    EXPECT_FALSE(controller.Enabled());
    EXPECT_EQ(actions[0]->runs, 1);
}

// A state stored as done is skipped at a later start, even though its conditions no longer hold.
TEST_F(TutorialTest, StoredStatesAreSkipped) {
    StartGame();
    App().Service<Preferences>().SetInt("Tutorial_first", 1);
    auto never = MakeAsset<FlagCondition>();
    TutorialController& controller = Controller({State("first", never), State("second", never)});
    EXPECT_EQ(controller.CurrentState()->id, "second");
    Step();
    EXPECT_EQ(actions[0]->runs, 0);
}

// Fades run on real time from the first image's colour: 0.4 seconds to a theme, 0.2 back; an unknown theme id gives
// the first theme.
TEST_F(TutorialTest, TheTopPanelFadesAndThemesFallBackToTheFirst) {
    StartGame();
    SceneObject& panel = Build(R"(
name: Top
components: { Canvas: {}, TopPanelColourChanger: { images: [A, B], defaultColour: "#FFFFFF" } }
children: [{ name: A, components: { Image: {} } }, { name: B, components: { Image: {} } }]
)");
    auto& changer = Require(panel.GetComponent<TopPanelColourChanger>());
    const Colour navy(0.1f, 0.2f, 0.3f);
    changer.ChangeColour(navy);
    Wait(0.2);
    const Colour half = changer.images[1]->GetColour();
    EXPECT_GT(half.r, navy.r);
    EXPECT_LT(half.r, 1);
    Wait(0.25);
    EXPECT_EQ(changer.images[0]->GetColour(), navy);
    EXPECT_EQ(changer.images[1]->GetColour(), navy);
    changer.ResetColour();
    Wait(0.22);
    EXPECT_EQ(changer.images[0]->GetColour(), Colour::White());

    ThemeCollection themes;
    themes.themes.resize(2);
    themes.themes[0].id = "a";
    themes.themes[1].id = "b";
    themes.themes[1].areaId = AreaId::Area_Car;
    EXPECT_EQ(&themes.GetTheme("b"), &themes.themes[1]);
    EXPECT_EQ(&themes.GetTheme("nobody"), &themes.themes[0]);
    EXPECT_EQ(&themes.GetTheme(AreaId::Area_Car), &themes.themes[1]);
}

}  // namespace
}  // namespace Testing
