/*
 * Checks how keyboard requests are answered, with the confirmed text or with a cancellation. The
 * fixture obtains the manager through an initialiser, and Open gives each request callbacks that
 * add its outcome to one shared list, so the tests read both the answers and their order. Typing,
 * Enter and focus go in through the text entry service and take effect on the next Step.
 */
#include "ui/model/input/keyboard_manager.h"
#include "ui/model/ui_manager_test.h"

namespace Kelvane::Ui::Testing {
namespace {

using testing::ElementsAre;

class KeyboardManagerTest : public UiModelTest {
protected:
    KeyboardManagerTest() {
        Register<Kelvane::Testing::TestInitialiser>();
        Scene& scene = app->GetScenes().Create("Main");
        app->GetScenes().SetActive(scene);
        auto& initialiser = SceneObject::Create("Initialiser", scene).AddComponent<Kelvane::Testing::TestInitialiser>();
        initialiser.acquire = [this](Initialiser& acquirer) {
            keyboards = &acquirer.AcquireManager<KeyboardManager>();
        };
        // The manager pointer is filled while this frame runs, so no keyboard can be opened before
        // it.
        Step();
    }

    bool Open(const std::string& name) {
        return keyboards->OpenKeyboard(
            name, {}, [this, name](const std::string& text) { heard.push_back(name + " done " + text); },
            [this, name] { heard.push_back(name + " cancelled"); });
    }

    TextEntry& Entry() { return App().Service<TextEntry>(); }

    KeyboardManager* keyboards = nullptr;
    std::vector<std::string> heard;
};

TEST_F(KeyboardManagerTest, OneKeyboardAtATimeAndItsTextOnConfirming) {
    EXPECT_TRUE(Open("name"));
    // A refused request is cancelled at once, which puts its line ahead of the first keyboard's
    // text.
    EXPECT_FALSE(Open("other"));
    Entry().Type("!");
    Entry().Press(Key::Enter);
    Step();
    EXPECT_THAT(heard, ElementsAre("other cancelled", "name done name!"));
    EXPECT_FALSE(keyboards->IsOpen());
}

TEST_F(KeyboardManagerTest, LosingTheFocusOrHavingNoKeyboardCountsAsCancelling) {
    EXPECT_TRUE(Open("name"));
    Entry().SetFocus(false);
    Step();
    EXPECT_FALSE(keyboards->OpenKeyboard([] { return nullptr; }, nullptr, [this] { heard.push_back("none"); }));
    EXPECT_THAT(heard, ElementsAre("name cancelled", "none"));
    EXPECT_TRUE(Open("again")) << "neither leaves a keyboard that blocks requests";
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
