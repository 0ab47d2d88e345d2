/*
 * Sets up a running application with a UiManager and one small shop panel for the tests to open.
 * The constructor writes the panel's YAML files, starts a scene whose initialiser acquires the
 * managers, and subscribes the recorder to panel notifications. Load results and notifications
 * then land in the same list, so a test can compare their order.
 */
#pragma once

#include <string>
#include <vector>

#include "data/scenes/scene_manager.h"
#include "framework/framework_test.h"
#include "framework/logging/debug_logging.h"
#include "ui/model/nodes/container_nodes.h"
#include "ui/model/ui_manager.h"
#include "ui/model/ui_model_test.h"

namespace Kelvane::Ui::Testing {

/// The root node of the test panel.
class UiDataShopPanel final : public UiDataStorageNodePanel {
public:
    static void Describe(TypeBuilder<UiDataShopPanel>& type) {
        // The field name is what the YAML row root uses to link to the row items.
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
    // Shared ownership keeps a closed panel object alive, so a reference returned by Open can
    // still be passed around after Close.
    std::vector<std::shared_ptr<ShopPanel>> opened;

    // Makes a fresh operation for one load. Its callbacks write into this recorder, which
    // therefore has to outlive the load.
    auto Operation() {
        auto operation = std::make_shared<DefaultAsynchronousOperationOf<std::shared_ptr<ShopPanel>>>(
            [this](std::shared_ptr<ShopPanel> panel) {
                lines.push_back("complete " + panel->Name());
                opened.push_back(std::move(panel));
            });
        operation->failedAction.Add([this](std::shared_ptr<IError> error) {
            // The cast is unchecked and relies on a failed load delivering a LogError.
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
        // The cell item names price as its component, so cloning it for a list brings a label of
        // its own.
        AddFile("ui/shop_nodes.yaml", R"(
!UiDataStorageAsset
rows:
  root: !ShopPanel { items: items }
  items: !List { element: item }
  item: !Cell { components: [price] }
  price: !Label { text: "1" }
  close: !Button {}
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
        // The UI manager loads through the asset manager, which needs the scene manager before it.
        initialiser.acquire = [this](Initialiser& acquirer) {
            acquirer.AcquireManager<SceneManager>();
            manager = &acquirer.AcquireManager<UiManager>();
        };
        // The acquire callback runs in this step and sets manager, so nothing before it may use
        // the pointer.
        Step();
        manager->Listen<NotificationUiPanel>(&recorder, std::function([this](NotificationUiPanel& notification) {
            recorder.lines.push_back(
                std::string(notification.PanelState() == NotificationUiPanel::State::Opened ? "opened " : "closed ") +
                notification.Panel().Name());
        }));
    }

    // For names that load within one frame. A failed load adds nothing to opened, so back() would
    // not be the panel asked for.
    ShopPanel& Open(std::string name = "ui/shop") {
        manager->Load<ShopPanel>(std::move(name), recorder.Operation());
        Step();
        return Require(recorder.opened.back());
    }

    UiManager* manager = nullptr;
    Recorder recorder;
};

}  // namespace Kelvane::Ui::Testing
