#include "ui/model/ui_manager.h"
#include "framework/framework_test.h"
#include "framework/logging/debug_logging.h"
#include "ui/model/nodes/container_nodes.h"
#include "ui/model/ui_model_test.h"

namespace Kelvane::Ui::Testing {
namespace {

using testing::ElementsAre;
using ::Testing::Fails;
using ::Testing::TakeErrors;

/// The root node of the test panel.
class UiDataShopPanel final : public UiDataStorageNodePanel {
public:
    static void Describe(TypeBuilder<UiDataShopPanel>& type) {
        type.Base<UiDataStorageNodePanel>().Field("items", &UiDataShopPanel::items);
    }
    Ref<UiDataStorageNodeList> items;
};

class ShopPanel final : public UiManager::Panel {
public:
    using Panel::Panel;
};

/// Listens to the panel notifications, and keeps what the loads delivered.
struct Recorder : INotificationListener {
    std::vector<std::string> lines;
    std::vector<std::shared_ptr<ShopPanel>> opened;

    auto Operation() {
        auto operation = std::make_shared<DefaultAsynchronousOperationOf<std::shared_ptr<ShopPanel>>>(
            [this](std::shared_ptr<ShopPanel> panel) {
                lines.push_back("complete " + panel->Name());
                opened.push_back(std::move(panel));
            });
        operation->failedAction.Add([this](std::shared_ptr<IError> error) {
            lines.push_back("failed " + std::static_pointer_cast<LogError>(error)->message);
        });
        return operation;
    }
};

class UiManagerTest : public UiModelTest {
protected:
    UiManagerTest() {
        Register<UiDataShopPanel, Kelvane::Testing::TestInitialiser>();
        AddFile("ui/shared_nodes.yaml", "!UiDataStorageAsset\nrows: { coins: !Label { text: \"0\" } }\n");
        AddFile("ui/shop_nodes.yaml", R"(
!UiDataStorageAsset
rows:
  root: !ShopPanel { items: items }
  items: !List { element: item }
  item: !Cell { components: [price] }
  price: !Label { text: "1" }
)");
        AddFile("ui/shop.yaml", R"(
name: Shop
components:
  UiPanel: { dataStorage: ., eventSystem: Events, secondaryDataStorageList: [Shared], legacyRaycasters: [.] }
  UiDataStorage: ui/shop_nodes
  Canvas: {}
  GraphicRaycaster: {}
children:
  - { name: Events, components: { EventSystem: {} } }
  - { name: Shared, components: { UiDataStorage: ui/shared_nodes } }
)");
        Scene& scene = app->GetScenes().Create("Main");
        app->GetScenes().SetActive(scene);
        auto& initialiser = SceneObject::Create("Initialiser", scene).AddComponent<Kelvane::Testing::TestInitialiser>();
        initialiser.acquire = [this](Initialiser& acquirer) { manager = &acquirer.AcquireManager<UiManager>(); };
        Step();
        manager->Listen<NotificationUiPanel>(&recorder, std::function([this](NotificationUiPanel& notification) {
            recorder.lines.push_back(
                std::string(notification.PanelState() == NotificationUiPanel::State::Opened ? "opened " : "closed ") +
                notification.Panel().Name());
        }));
    }

    ShopPanel& Open(std::string name = "ui/shop") {
        manager->Load<ShopPanel>(std::move(name), recorder.Operation());
        Step();
        return Require(recorder.opened.back());
    }

    UiManager* manager = nullptr;
    Recorder recorder;
};

TEST_F(UiManagerTest, APanelOpensByNameWithItsNodesLiveAndInputBlockedUntilTheNextFrame) {
    manager->Load<ShopPanel>("ui/shop", recorder.Operation());
    EXPECT_TRUE(manager->InputBlocked());
    Step();
    EXPECT_THAT(recorder.lines, ElementsAre("complete ui/shop", "opened ui/shop"));
    ShopPanel& panel = *recorder.opened.at(0);
    EXPECT_EQ(&manager->GetPanelByName("ui/shop"), &panel);
    EXPECT_TRUE(manager->InputBlocked());
    auto& raycaster = Require(Require(panel.GetScene()).Roots()[0]->GetComponent<GraphicRaycaster>());
    EXPECT_FALSE(raycaster.Enabled());
    Step();
    EXPECT_FALSE(manager->InputBlocked());
    EXPECT_TRUE(raycaster.Enabled());

    auto* root = panel.GetPanelData<UiDataShopPanel>("anything");
    ASSERT_NE(root, nullptr) << "a lone candidate wins whatever the identifier";
    EXPECT_EQ(root->Manager(), manager);
    EXPECT_TRUE(Require(panel.FindDataStorageNode<UiDataStorageNodeLabel>("price")).IsLive());
    EXPECT_EQ(Require(panel.GetSecondaryPanelData<UiDataStorageNodeLabel>()).Identifier(), "coins");
    EXPECT_EQ(app->GetScenes().FindObject("Events"), nullptr) << "the manager's event system serves every panel";
    EXPECT_THAT([&] { panel.GetPanelData<UiDataStorageNode>(); }, Fails<ArgumentError>("ShopPanel[root], "));
}

TEST_F(UiManagerTest, ListElementsAreClonedAndRemovedThroughThePanel) {
    ShopPanel& panel = Open();
    UiDataStorageNodeList& list = Require(Require(panel.GetPanelData<UiDataShopPanel>()).items);
    auto& clone = manager->CloneListElement<UiDataStorageNodeCell>(panel, list, "sword");
    auto& price = Require(clone.FirstComponent<UiDataStorageNodeLabel>());
    EXPECT_EQ(price.GetDisplayName(), "price[sword]");
    EXPECT_EQ(panel.FindDataStorageNode<UiDataStorageNodeLabel>("price", "sword"), &price);
    EXPECT_THAT(list.NodeList(), ElementsAre(&clone));
    const Ref<UiDataStorageNode> priceRef = &price;
    manager->RemoveListElement(panel, list, clone);
    EXPECT_TRUE(list.NodeList().empty());
    EXPECT_FALSE(priceRef);
}

TEST_F(UiManagerTest, ClosingShutsTheNodesDownWhileSharedOnesLiveOn) {
    ShopPanel& panel = Open();
    auto& price = Require(panel.FindDataStorageNode<UiDataStorageNodeLabel>("price"));
    const Ref<UiDataStorageNode> old = &price;
    Journal().clear();
    manager->Close(panel);
    EXPECT_THAT(recorder.lines, ElementsAre("complete ui/shop", "opened ui/shop", "closed ui/shop"));
    EXPECT_THAT(Journal(), ElementsAre("shutdown price"));
    EXPECT_FALSE(manager->IsOpen("ui/shop"));
    Step();
    EXPECT_FALSE(old) << "its nodes went with it";
    EXPECT_EQ(app->GetScenes().Find("Shop"), nullptr);

    ShopPanel& again = Open();
    EXPECT_TRUE(Require(again.FindDataStorageNode<UiDataStorageNodeLabel>("price")).IsLive());
    Journal().clear();
    Scene& next = app->GetScenes().Create("Next");
    app->GetScenes().SetActive(next);
    SceneObject::Create("Initialiser", next).AddComponent<Kelvane::Testing::TestInitialiser>();
    Step();
    EXPECT_THAT(Journal(), ElementsAre("shutdown price", "shutdown coins")) << "panels go before what they share";
    EXPECT_EQ(recorder.lines.back(), "closed ui/shop");
}

TEST_F(UiManagerTest, AFaultyPanelIsRefusedAndLeavesNothingBehind) {
    AddFile("ui/bare.yaml", "name: Bare\ncomponents: { UiDataStorage: ui/shop_nodes }\n");
    AddFile("ui/deaf.yaml", "name: Deaf\ncomponents: { UiPanel: { dataStorage: . }, UiDataStorage: ui/shop_nodes }\n");
    manager->Load<ShopPanel>("ui/bare", recorder.Operation());
    manager->Load<ShopPanel>("ui/deaf", recorder.Operation());
    Step();
    EXPECT_THAT(recorder.lines, ElementsAre("failed Could not find the UiPanel object in the scene: ui/bare",
                                            "failed Panel's eventSystem field is null in scene: ui/deaf"));
    EXPECT_EQ(TakeErrors("in the scene: ui/bare"), 1);
    EXPECT_EQ(TakeErrors("in scene: ui/deaf"), 1);
    EXPECT_FALSE(manager->InputBlocked());
    EXPECT_THAT(Journal(), ElementsAre()) << "no node came to life";
    Step();
    EXPECT_EQ(app->GetScenes().Find("Bare"), nullptr);

    Open();
    Step();
    EXPECT_THAT([&] { manager->Load<ShopPanel>("ui/shop", recorder.Operation()); },
                Fails<DuplicateKeyError>("open already"));
    EXPECT_FALSE(manager->InputBlocked()) << "refused before blocking";
}

TEST_F(UiManagerTest, InputBlocksNestAndEndOnceWhetherDisposedOrDropped) {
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
    again.DelayedActionBlocked(5, [&] { ran.push_back("never"); });
    manager->Close(again);
    EXPECT_FALSE(manager->InputBlocked()) << "and with a panel that closes first";
    Step(400);
    EXPECT_EQ(ran.size(), 2u);
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
