/*
 * Loads, closes and reopens panels of three classes to show how the template's UI manager differs
 * from its base: its own panels are hidden on close and reused under the same name, while other
 * panels are unloaded. The panel classes write each setup and close into the shared `calls` list,
 * so the tests can check the order of events as well as the result. The fixture supplies one
 * content file per panel name, all alike, so the class comes from the Load call and not from the
 * file.
 */
#include "template/ui/template_ui_manager.h"

#include "template/data/template_data_manager.h"
#include "template/template_test.h"

namespace Kelvane::Testing {
namespace {

using Template::TemplateUiManager;

// Panels are made by the manager and have no link to the fixture, so they record here. The
// fixture's constructor empties the list, which keeps one test's entries out of the next.
std::vector<std::string> calls;

class KeptPanel final : public TemplateUiManager::Panel {
public:
    using Panel::Panel;
    // Notes whether the scene's root is active at the moment of setup, which tells a setup that
    // runs before the panel is shown from one that runs after.
    void Setup(bool recycled, Template::TemplateGameManager*) override {
        calls.push_back(std::string("setup ") + (recycled ? "recycled" : "new") +
                        (GetScene()->Roots().front()->ActiveSelf() ? " shown" : " hidden"));
    }
    void OnClose(bool recycle) override { calls.push_back(recycle ? "close recycle" : "close"); }
};

class DataPanel final : public TemplateUiManager::PanelOf<int> {
public:
    using PanelOf::PanelOf;
    using PanelOf::Setup;
    // This override alone would hide the inherited two-argument Setup; the using declaration keeps
    // that one callable, as the last check of the reopening test needs.
    void Setup(bool recycled, Template::TemplateGameManager*, int data) override {
        calls.push_back("setup " + std::to_string(data) + (recycled ? " recycled" : " new"));
    }
    void OnClose(bool) override {}
};

class PlainPanel final : public Kelvane::Ui::UiManager::Panel {
public:
    using Panel::Panel;
};

class TemplateUiManagerTest : public TemplateTest {
protected:
    TemplateUiManagerTest() {
        calls.clear();
        AddFile("testing/panel_nodes.yaml", "!UiDataStorageAsset\nrows: { root: !UiDataStorageNodePanel {} }\n");
        for (const char* name : {"kept", "plain", "data"}) {
            AddFile(std::string("testing/") + name + ".yaml",
                    "name: Panel\ncomponents:\n  UiPanel: { dataStorage: ., eventSystem: Events }\n"
                    "  UiDataStorage: testing/panel_nodes\n  Canvas: {}\n"
                    "children: [{ name: Events, components: { EventSystem: {} } }]\n");
        }
    }

    // Template panels go through the template's own Load, which takes their data; others need the
    // qualified base Load, which takes none. The callback writes to a local by reference, so the
    // function steps frames until the panel has arrived before it returns.
    template <class T, class... Data>
    std::shared_ptr<T> Load(TemplateUiManager& ui, const std::string& name, Data... data) {
        std::shared_ptr<T> loaded;
        auto operation = std::make_shared<DefaultAsynchronousOperationOf<std::shared_ptr<T>>>(
            [&](std::shared_ptr<T> panel) { loaded = std::move(panel); });
        if constexpr (std::derived_from<T, TemplateUiManager::Panel>) {
            ui.Load<T>("testing/" + name, nullptr, data..., operation);
        } else {
            ui.Kelvane::Ui::UiManager::Load<T>("testing/" + name, operation);
        }
        EXPECT_TRUE(StepUntil([&] { return loaded != nullptr; }, 2)) << name;
        return loaded;
    }
};

TEST_F(TemplateUiManagerTest, ATemplatePanelIsHiddenOnCloseAndShownAgainWithoutLoading) {
    auto& startup = StartIdle();
    TemplateUiManager& ui = startup.UiManager();
    EXPECT_EQ(&startup.GetManager<Kelvane::Ui::UiManager>(), &ui);
    EXPECT_TRUE(StepUntil(
        [&] {
            return ui.localisationConverter->ConvertLocalisationText("VideoReward") == "Your reward is on its way…";
        },
        5));

    auto first = Load<KeptPanel>(ui, "kept");
    Scene* scene = first->GetScene();
    // Close hides the panel's root but keeps its scene, so the name still counts as open and the
    // pointers in `first` and `scene` stay good.
    ui.Close(*first);
    Step();
    EXPECT_FALSE(scene->Roots().front()->ActiveSelf());
    EXPECT_TRUE(ui.IsOpen("testing/kept"));
    const std::size_t scenes = app->GetScenes().All().size();

    // Reopened, it loads nothing: a load group completes a frame later, and only then is the panel set up and shown.
    std::shared_ptr<KeptPanel> again;
    bool finalised = false;
    auto handle = ui.Load<KeptPanel>("testing/kept", nullptr,
                                     std::make_shared<DefaultAsynchronousOperationOf<std::shared_ptr<KeptPanel>>>(
                                         [&](std::shared_ptr<KeptPanel> panel) { again = std::move(panel); }),
                                     nullptr, [&] { finalised = true; });
    ASSERT_NE(handle, nullptr);
    // The two entries are the first setup and the close. The second setup has not run yet,
    // although Load has already returned its handle.
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_FALSE(scene->Roots().front()->ActiveSelf());
    Step();
    EXPECT_EQ(again, first);
    EXPECT_TRUE(finalised);
    EXPECT_TRUE(handle->Finalised());
    EXPECT_TRUE(scene->Roots().front()->ActiveSelf());
    EXPECT_EQ(app->GetScenes().All().size(), scenes);
    // The first setup finds the root shown, the recycled one finds it hidden: on reopening, the
    // panel gets its new contents before anyone sees it.
    EXPECT_EQ(calls, (std::vector<std::string>{"setup new shown", "close recycle", "setup recycled hidden"}));

    auto withData = Load<DataPanel>(ui, "data", 7);
    // Closing first makes the next load reuse the panel, and its setup must receive the new value
    // 8, not the 7 it was opened with.
    ui.Close(*withData);
    Load<DataPanel>(ui, "data", 8);
    EXPECT_EQ(calls.back(), "setup 8 recycled");
    // A panel with data refuses the setup without data, rather than running with a made-up value.
    EXPECT_THROW(withData->Setup(false, nullptr), InvalidOperationError);
}

TEST_F(TemplateUiManagerTest, OtherPanelsCloseAsInTheBaseAndANameKeepsItsClass) {
    TemplateUiManager& ui = StartIdle().UiManager();
    auto plain = Load<PlainPanel>(ui, "plain");
    // The name was first loaded as PlainPanel, so asking for it as another class throws at the
    // call itself, before any frame is stepped.
    EXPECT_THAT([&] { ui.Load<KeptPanel>("testing/plain", nullptr, nullptr); },
                ::Testing::Fails<InvalidOperationError>("Panel was previously loaded as a: PlainPanel"));
    ui.Close(*plain);
    Step();
    EXPECT_FALSE(ui.IsOpen("testing/plain"));

    // The panel is still open here, and DataPanel is a template panel too, so the class check is
    // not just about template against base panels.
    auto kept = Load<KeptPanel>(ui, "kept");
    EXPECT_THAT([&] { ui.Load<DataPanel>("testing/kept", nullptr, 1, nullptr); },
                ::Testing::Fails<InvalidOperationError>("but is now being loaded as a: DataPanel"));
}

}  // namespace
}  // namespace Kelvane::Testing
