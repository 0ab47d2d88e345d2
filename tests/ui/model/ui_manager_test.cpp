/*
 * Drives UiManager frame by frame against panels written as YAML text, and checks what it reports,
 * blocks and destroys. A load only starts in Load and is delivered in a later frame, so a test has
 * to Step before it touches the panel. Two logs carry the evidence: recorder.lines holds load
 * results and open or close notifications in order, and Journal() holds the label nodes' own life.
 * Ref members read false once their target is destroyed, which is how the tests see that nodes and
 * scenes are really gone. The last test swaps in new scenes whose initialiser also acquires the
 * asset manager, while the UiManager pointer stays the same throughout.
 */
#include "ui/model/ui_manager_test.h"
#include "data/assets/asset_manager.h"
#include "data/scenes/scene_manager.h"
#include "ui/model/nodes/interactive_nodes.h"

namespace Kelvane::Ui::Testing {
namespace {

using testing::ElementsAre;
using ::Testing::Fails;
using ::Testing::TakeErrors;

// Load blocks input in the call itself. The first Step delivers the panel and raises the opened
// notification, but the block holds until the second, so the frame that opens a panel takes no
// input in it.
TEST_F(UiManagerTest, APanelOpensByNameWithItsNodesLiveAndInputBlockedUntilTheNextFrame) {
    manager->Load<ShopPanel>("ui/shop", recorder.Operation());
    EXPECT_TRUE(manager->InputBlocked());
    Step();
    EXPECT_THAT(recorder.lines, ElementsAre("complete ui/shop", "opened ui/shop"));
    ShopPanel& panel = *recorder.opened.at(0);
    EXPECT_EQ(&manager->GetPanelByName("ui/shop"), &panel);
    EXPECT_TRUE(manager->InputBlocked());
    // The panel file names its own root under legacyRaycasters, so this raycaster is switched off
    // for as long as input is blocked and comes back with it.
    auto& raycaster = Require(Require(panel.GetScene()).Roots()[0]->GetComponent<GraphicRaycaster>());
    EXPECT_FALSE(raycaster.Enabled());
    Step();
    EXPECT_FALSE(manager->InputBlocked());
    EXPECT_TRUE(raycaster.Enabled());

    auto* root = panel.GetPanelData<UiDataShopPanel>("anything");
    ASSERT_NE(root, nullptr) << "a lone candidate wins whatever the identifier";
    EXPECT_EQ(root->Manager(), manager);
    EXPECT_TRUE(Require(panel.FindDataStorageNode<UiDataStorageNodeLabel>("price")).IsLive());
    // The label price lives in the panel's main storage and coins in the secondary one, so getting
    // coins shows that the two storages are searched apart.
    EXPECT_EQ(Require(panel.GetSecondaryPanelData<UiDataStorageNodeLabel>()).Identifier(), "coins");
    EXPECT_EQ(app->GetScenes().FindObject("Events"), nullptr) << "the manager's event system serves every panel";
    // Every row of ui/shop_nodes derives from the base type, so without an identifier there is no
    // single candidate and the lookup throws, listing what it found.
    EXPECT_THAT([&] { panel.GetPanelData<UiDataStorageNode>(); }, Fails<ArgumentError>("ShopPanel[root], "));
}

TEST_F(UiManagerTest, ListElementsAreClonedAndRemovedThroughThePanel) {
    ShopPanel& panel = Open();
    UiDataStorageNodeList& list = Require(Require(panel.GetPanelData<UiDataShopPanel>()).items);
    // The last argument tells the clones apart: the cell's component price is cloned with it,
    // displays as price[sword], and is found by the pair price and sword.
    auto& clone = manager->CloneListElement<UiDataStorageNodeCell>(panel, list, "sword");
    auto& price = Require(clone.FirstComponent<UiDataStorageNodeLabel>());
    EXPECT_EQ(price.GetDisplayName(), "price[sword]");
    EXPECT_EQ(panel.FindDataStorageNode<UiDataStorageNodeLabel>("price", "sword"), &price);
    EXPECT_THAT(list.NodeList(), ElementsAre(&clone));
    const Ref<UiDataStorageNode> priceRef = &price;
    // Removing the element destroys its nodes in the call, so the Ref is already empty without a
    // Step.
    manager->RemoveListElement(panel, list, clone);
    EXPECT_TRUE(list.NodeList().empty());
    EXPECT_FALSE(priceRef);
}

TEST_F(UiManagerTest, ClosingShutsTheNodesDownWhileSharedOnesLiveOn) {
    ShopPanel& panel = Open();
    auto& price = Require(panel.FindDataStorageNode<UiDataStorageNodeLabel>("price"));
    const Ref<UiDataStorageNode> old = &price;
    const Ref<Scene> scene = panel.GetScene();
    Journal().clear();
    manager->Close(panel);
    EXPECT_THAT(recorder.lines, ElementsAre("complete ui/shop", "opened ui/shop", "closed ui/shop"));
    // Only the panel's own label is shut down. The label coins comes from the secondary storage
    // ui/shared_nodes, which stays alive for the next panel that uses it.
    EXPECT_THAT(Journal(), ElementsAre("shutdown price"));
    EXPECT_FALSE(manager->IsOpen("ui/shop"));
    // Close takes the panel off the open list at once, but its nodes and scene are destroyed only
    // with the frame.
    Step();
    EXPECT_FALSE(old) << "its nodes went with it";
    EXPECT_FALSE(scene);

    ShopPanel& again = Open();
    EXPECT_TRUE(Require(again.FindDataStorageNode<UiDataStorageNodeLabel>("price")).IsLive());
    Journal().clear();
    Scene& next = app->GetScenes().Create("Next");
    app->GetScenes().SetActive(next);
    // This initialiser gets no acquire callback, so the new scene asks for no UiManager, and the
    // manager lets go of the open panel and then of the shared nodes.
    SceneObject::Create("Initialiser", next).AddComponent<Kelvane::Testing::TestInitialiser>();
    Step();
    EXPECT_THAT(Journal(), ElementsAre("shutdown price", "shutdown coins")) << "panels go before what they share";
    EXPECT_EQ(recorder.lines.back(), "closed ui/shop");
}

TEST_F(UiManagerTest, ClosingLetsGoOfTheSceneHandleAndReactivationKeepsRootsAsTheyWere) {
    SceneManager& scenes = Require(Require(manager->GetInitialiser()).TryGetManager<SceneManager>());
    const auto handles = [&] { return scenes.GetManagedObjects<SceneManager::Scene>().size(); };
    const std::size_t before = handles();
    // Each round opens and closes one panel, so a handle kept by Close would leave the count 1000
    // above where it began.
    for (int round = 0; round < 1000; ++round) manager->Close(Open());
    Step();
    EXPECT_EQ(handles(), before);

    ShopPanel& panel = Open();
    Scene& scene = Require(panel.GetScene());
    SceneObject& root = *scene.Roots()[0];
    SceneObject& off = SceneObject::Create("Off", scene);
    // Turned off before the panel is, so the manager has to remember which roots it switched off
    // itself. Turning every root on again would wake this one too.
    off.SetActive(false);
    manager->SetActive(panel, false);
    EXPECT_FALSE(root.ActiveSelf());
    manager->SetActive(panel, true);
    EXPECT_TRUE(root.ActiveSelf());
    EXPECT_FALSE(off.ActiveSelf()) << "a root that was off before stays off";
    manager->Close(panel);
    // No Step comes between: the handle goes in Close itself, even though the scene is destroyed
    // later.
    EXPECT_EQ(handles(), before);
}

TEST_F(UiManagerTest, AFaultyPanelIsRefusedAndLeavesNothingBehind) {
    // Each file lacks one thing: the first has no UiPanel at all, the second has one without an
    // eventSystem. Both must fail before any node is initialised.
    AddFile("ui/bare.yaml", "name: Bare\ncomponents: { UiDataStorage: ui/shop_nodes }\n");
    AddFile("ui/deaf.yaml", "name: Deaf\ncomponents: { UiPanel: { dataStorage: . }, UiDataStorage: ui/shop_nodes }\n");
    manager->Load<ShopPanel>("ui/bare", recorder.Operation());
    manager->Load<ShopPanel>("ui/deaf", recorder.Operation());
    // The scene manager loads one panel at a time.
    ASSERT_TRUE(StepUntil([&] { return recorder.lines.size() == 2; }, 1));
    EXPECT_THAT(recorder.lines, ElementsAre("failed Could not find the UiPanel object in the scene: ui/bare",
                                            "failed Panel's eventSystem field is null in scene: ui/deaf"));
    EXPECT_EQ(TakeErrors("in the scene: ui/bare"), 1);
    EXPECT_EQ(TakeErrors("in scene: ui/deaf"), 1);
    EXPECT_FALSE(manager->InputBlocked());
    EXPECT_THAT(Journal(), ElementsAre()) << "no node came to life";
    Step();
    EXPECT_EQ(app->GetScenes().Find("ui/bare"), nullptr);

    Open();
    Step();
    // The duplicate is thrown to the caller instead of reaching failedAction. It has to come
    // before the block is taken, since no load would follow to release it.
    EXPECT_THAT([&] { manager->Load<ShopPanel>("ui/shop", recorder.Operation()); },
                Fails<DuplicateKeyError>("open already"));
    EXPECT_FALSE(manager->InputBlocked()) << "refused before blocking";
}

TEST_F(UiManagerTest, TheDefaultMaterialMakesItReadyAndAPanelLoadRunsItsFinaliseActionOnceOpen) {
    AddFile("material_ui_defaultgreyscale.yaml", "!UiMaterial {}");
    EXPECT_FALSE(manager->Ready());
    manager->LoadDefaultAssets();
    bool openWhenFinalised = false;
    // The callback asks IsOpen at the moment it runs, so the flag becomes true only if the panel
    // was already open by then.
    manager->Load<ShopPanel>("ui/shop", recorder.Operation(), false, nullptr,
                             [&] { openWhenFinalised = manager->IsOpen("ui/shop"); });
    ASSERT_TRUE(StepUntil([&] { return openWhenFinalised && manager->Ready(); }, 1));
    EXPECT_EQ(manager->GreyscaleMaterial(), LoadResource<UiMaterial>("material_ui_defaultgreyscale"));
}

TEST_F(UiManagerTest, InputBlocksNestAndEndOnceWhetherDisposedOrDropped) {
    // The number of live blocks runs 1 for first, 2 with second, still 2 after the move, 1 when
    // the scope ends, and 0 when first is disposed. A moved-from blocker counts as disposed, or
    // its destructor would release the same block twice.
    UiManager::InputBlocker first = manager->BlockInput();
    {
        UiManager::InputBlocker second = manager->BlockInput();
        UiManager::InputBlocker moved = std::move(second);
        EXPECT_TRUE(second.Disposed());
    }
    EXPECT_TRUE(manager->InputBlocked());
    first.Dispose();
    EXPECT_FALSE(manager->InputBlocked());
    EXPECT_THAT([&] { first.Dispose(); }, Fails<InvalidOperationError>("DisableHandle has already been disposed"));
    EXPECT_FALSE(manager->InputBlocked());
    EXPECT_TRUE(manager->IsHandlingInput() == false);

    // One caller wins the touch in a frame and later ones are refused until the next Step hands it
    // out afresh.
    EXPECT_TRUE(manager->AcquireSingleTouch());
    EXPECT_FALSE(manager->AcquireSingleTouch());
    Step();
    EXPECT_TRUE(manager->AcquireSingleTouch());
}

TEST_F(UiManagerTest, DelayedActionsRunOnUiTimeAndAPanelMayCloseItselfInOne) {
    ShopPanel& panel = Open();
    Step();
    std::vector<std::string> ran;
    panel.DelayedAction(0, [&] { ran.push_back("now"); });
    EXPECT_THAT(ran, ElementsAre("now"));
    // Even the shortest delay above zero waits for a frame, while a delay of zero runs inside the
    // call.
    panel.DelayedAction(0.001f, [&] { ran.push_back("next frame"); });
    EXPECT_EQ(ran.size(), 1u);
    Step();
    EXPECT_THAT(ran, ElementsAre("now", "next frame"));

    panel.DelayedActionBlocked(0.1f, [&] { manager->Close(panel); });
    EXPECT_TRUE(manager->InputBlocked());
    Step(10);
    EXPECT_FALSE(manager->IsOpen("ui/shop"));
    EXPECT_FALSE(manager->InputBlocked()) << "the block ends with the action that closed its panel";

    ShopPanel& again = Open();
    Step();
    // Closing the panel drops the pending action and its block together. If only the action went,
    // input would stay blocked with nothing left to release it.
    again.DelayedActionBlocked(5, [&] { ran.push_back("never"); });
    manager->Close(again);
    EXPECT_FALSE(manager->InputBlocked()) << "and with a panel that closes first";
    Step(400);
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(UiManagerTest, APanelClosesFromInsideItsOwnButtonsHandler) {
    ShopPanel& panel = Open();
    auto& close = Require(panel.FindDataStorageNode<UiDataStorageNodeButton>("close"));
    // The handler closes the panel while OnPressed is still running on one of its nodes. The node
    // has to survive until the frame ends, because pressedActionShared is raised on it afterwards.
    Connection closing = close.pressedAction.Add([&] { manager->Close(panel); });
    int shared = 0;
    Connection after = close.pressedActionShared.Add([&](UiDataStorageNodeButton&) { ++shared; });
    close.OnPressed(nullptr);
    EXPECT_FALSE(manager->IsOpen("ui/shop"));
    EXPECT_EQ(shared, 1) << "the press finishes on a node that lives to the end of the frame";
    Step(2);
    EXPECT_FALSE(manager->InputBlocked());
}

}  // namespace
}  // namespace Kelvane::Ui::Testing

namespace Kelvane::Ui::Testing {
namespace {

TEST_F(UiManagerTest, PanelsComeThroughTheAssetManagerInTheOrderAskedAndPersistentOnesOutlastTheScene) {
    AddFile("ui/other.yaml", R"(
name: Other
components:
  UiPanel: { dataStorage: ., eventSystem: Events }
  UiDataStorage: ui/shop_nodes
children:
  - { name: Events, components: { EventSystem: {} } }
)");
    // Makes a scene active whose initialiser acquires the managers in the order they depend on
    // each other, then steps so that it runs. A manager acquired again by the next scene carries
    // over.
    const auto startScene = [this](const std::string& name) {
        Scene& scene = app->GetScenes().Create(name);
        app->GetScenes().SetActive(scene);
        auto& initialiser = SceneObject::Create("Initialiser", scene).AddComponent<Kelvane::Testing::TestInitialiser>();
        initialiser.acquire = [](Initialiser& acquirer) {
            acquirer.AcquireManager<SceneManager>();
            acquirer.AcquireManager<AssetManagement::AssetManager>();
            acquirer.AcquireManager<UiManager>();
        };
        Step();
    };
    startScene("Loading");
    AssetManagement::AssetManager& assets = Require(manager->GetAssetManager());
    const auto group = assets.CreateAssetLoadGroup(nullptr);

    // The true asks for a panel that outlasts the scene. The load below leaves it out, so the two
    // can be compared after the change of scene.
    const std::shared_ptr<IAssetHandle> shop = manager->Load<ShopPanel>("ui/shop", recorder.Operation(), true, group);
    const std::shared_ptr<IAssetHandle> other = manager->Load<ShopPanel>("ui/other", recorder.Operation());
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(other, nullptr) << "a load without a parent is the asset manager's too";
    EXPECT_TRUE(manager->InputBlocked());
    ASSERT_TRUE(StepUntil([&] { return manager->IsOpen("ui/shop") && manager->IsOpen("ui/other"); }, 1));
    EXPECT_THAT(recorder.lines,
                ElementsAre("complete ui/shop", "opened ui/shop", "complete ui/other", "opened ui/other"));
    EXPECT_TRUE(shop->Finalised() && other->Finalised());
    EXPECT_TRUE(StepUntil([&] { return group->Finalised(); }, 1)) << "the panel's load hangs under the group";
    Step(2);
    EXPECT_FALSE(manager->InputBlocked());

    const Ref<Scene> shopScene = manager->GetPanelByName("ui/shop").GetScene();
    const Ref<Scene> otherScene = manager->GetPanelByName("ui/other").GetScene();
    recorder.lines.clear();
    startScene("Next");
    Step();
    EXPECT_TRUE(manager->IsOpen("ui/shop"));
    EXPECT_TRUE(shopScene) << "kept across the scene manager's deactivation";
    EXPECT_FALSE(manager->IsOpen("ui/other"));
    EXPECT_FALSE(otherScene);

    // No file has this name, so the load fails. It must still report through failedAction and
    // release the block that Load took.
    manager->Load<ShopPanel>("ui/none", recorder.Operation(), false, assets.CreateAssetLoadGroup(nullptr));
    ASSERT_TRUE(StepUntil([&] { return !manager->InputBlocked(); }, 1)) << "a failed load lets go of its block";
    EXPECT_EQ(recorder.lines.back().rfind("failed", 0), 0u) << recorder.lines.back();
    ::Testing::TakeErrors();
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
