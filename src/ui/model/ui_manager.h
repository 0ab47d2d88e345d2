#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/graphic.h"
#include "engine/scene/scenes.h"
#include "foundation/async/async_operation.h"
#include "framework/logging/status_logging.h"
#include "framework/managed/managed_object.h"
#include "framework/manager.h"
#include "framework/notifications/notification.h"
#include "ui/model/storage/ui_data_storage_asset.h"

namespace Kelvane::AssetManagement {
class AssetManager;
}
namespace Kelvane::Cache {
class CacheManager;
}

namespace Kelvane::Ui {

class UiDataStorageNodeList;
class UiInputModuleExtended;
class UiRaycaster;
class Occluder;

/// The component at the root of every panel scene: the panel's nodes, the nodes it shares with other panels, and its
/// canvases and raycasters.
///
///     UiPanel: { dataStorage: ., eventSystem: EventSystem, canvases: [.], legacyRaycasters: [.] }
class UiPanel : public EngineBehaviour {
public:
    static void Describe(TypeBuilder<UiPanel>& type);

    Ref<UiDataStorage> dataStorage;
    /// The scene's own, which goes when the panel opens: the manager's serves every panel.
    Ref<EventSystem> eventSystem;
    std::optional<std::vector<Ref<UiDataStorage>>> secondaryDataStorageList = std::vector<Ref<UiDataStorage>>();
    std::vector<Ref<Occluder>> occluders;
    std::vector<Ref<Canvas>> canvases;
    std::vector<Ref<GraphicRaycaster>> legacyRaycasters;

    /// Each of the panel's own raycasters, from its waking to its end.
    const std::vector<Ref<UiRaycaster>>& RaycasterList() const { return raycasters; }
    void OnRaycasterAdded(UiRaycaster& raycaster);
    void OnRaycasterRemoved(UiRaycaster& raycaster);

private:
    std::vector<Ref<UiRaycaster>> raycasters;
};

/// The manager that owns the UI. It opens panels, each a scene whose root `UiPanel` names its nodes, hands out a
/// `Panel` for each and closes them again; it blocks UI input while any `InputBlocker` lives; it clones list elements;
/// and it keeps the UI clock and the short number format of every counter.
class UiManager : public Manager, public IInputHandlerManager {
public:
    class Panel;
    class InputBlocker;

    static void Describe(TypeBuilder<UiManager>& type) { type.Base<Manager>(); }

    static constexpr std::string_view LogCategory = "Kelvane.Ui.UiManager";
    /// The longest frame that UI animation and delays see, in seconds, so that a pause or a load moves them 1/15 s.
    static constexpr float maximumDeltaTime = 1.0f / 15;

    void OnWake() override;
    void OnInitialise() override;
    void OnRegister() override;
    void OnDeactivate() override;
    void OnShutdown() override;
    void OnPause(bool paused) override;

    /// Opens the panel whose scene is `name` + `PanelSuffix`, and completes `operation` with its handle once its nodes
    /// live. Input stays blocked from now until a frame after that. A name that is open already is refused at once;
    /// a scene without a proper `UiPanel` fails the operation, and is unloaded again.
    ///
    /// The scene comes through the asset manager, which the UI manager acquires, and so through the scene manager's
    /// queue, one panel at a time in the order asked; the handle of that load is returned. Under a parent handle the
    /// load is attached to it. A persistent panel's scene outlasts the scene manager's deactivation.
    ///
    /// `finaliseAction` runs once the load's handle finalises; `enable` goes to `CreateUiLoadingOperation`.
    template <std::derived_from<Panel> TPanel = Panel>
    std::shared_ptr<IAssetHandle> Load(std::string name,
                                       std::shared_ptr<IAsynchronousOperationOf<std::shared_ptr<TPanel>>> operation,
                                       bool persistLoadedScene = false,
                                       std::shared_ptr<IAssetHandle> parentHandle = nullptr,
                                       std::function<void()> finaliseAction = {}, bool enable = true) {
        return StartLoad(
            std::move(name), persistLoadedScene, std::move(parentHandle), std::move(finaliseAction), enable,
            [](Ref<Scene> scene, UiDataStorage& data, std::vector<Ref<UiDataStorage>> secondary) {
                return std::static_pointer_cast<Panel>(
                    std::make_shared<TPanel>(std::move(scene), data, std::move(secondary)));
            },
            [operation](std::shared_ptr<Panel> panel) {
                if (operation) operation->OnComplete(std::static_pointer_cast<TPanel>(panel));
            },
            operation);
    }
    /// Shuts the panel's nodes down and unloads its scene.
    virtual void Close(Panel& panel);
    void SetActive(Panel& panel, bool active);
    /// Throws `KeyNotFoundError` when no open panel has that name.
    Panel& GetPanelByName(std::string_view name) const;
    bool IsOpen(std::string_view name) const { return panels.Contains(std::string(name)); }
    virtual std::string PanelSuffix() const { return {}; }
    /// The operation that a panel's scene load reports to, before the manager adds its own handlers. The base's has
    /// none and ignores `enable`.
    virtual std::shared_ptr<DefaultAsynchronousOperationOf<IScene*>> CreateUiLoadingOperation(bool enable);

    /// Loads the default greyscale material, kept across scenes; `Ready` once it is in.
    void LoadDefaultAssets();
    bool Ready() const { return greyscaleMaterial != nullptr; }
    const std::shared_ptr<Engine::UiMaterial>& GreyscaleMaterial() const { return greyscaleMaterial; }

    /// Makes a live copy of the list's element, and of the nodes it owns, under `customIdentifier`; references
    /// among the copies are re-pointed at each other.
    UiDataStorageNode& CloneListElement(Panel& panel, UiDataStorageNodeList& list, std::string customIdentifier,
                                        bool disabled = false, ReferenceMap* map = nullptr,
                                        const TypeInfo* elementType = nullptr);
    template <std::derived_from<UiDataStorageNode> T>
    T& CloneListElement(Panel& panel, UiDataStorageNodeList& list, std::string customIdentifier, bool disabled = false,
                        ReferenceMap* map = nullptr) {
        return static_cast<T&>(CloneListElement(panel, list, std::move(customIdentifier), disabled, map, &TypeOf<T>()));
    }
    void RemoveListElement(Panel& panel, UiDataStorageNodeList& list, UiDataStorageNode& clone,
                           const TypeInfo* elementType = nullptr);

    /// Blocks UI input until the blocker is disposed or destroyed.
    [[nodiscard]] InputBlocker BlockInput();
    bool InputBlocked() const { return inputBlocked; }
    /// Whether UI input is blocked, or the pointer (any, for the first form) is over the UI.
    bool IsHandlingInput() const override { return IsHandlingInput(-1); }
    bool IsHandlingInput(std::int32_t pointerId) const override;
    /// True for the first caller in a frame, so that one touch presses one button.
    bool AcquireSingleTouch();

    /// This frame's unscaled time, capped, times the UI time scale: UI time runs whatever the game's time scale.
    float DeltaTime() const;
    bool HasCameraCanvas() const;

    /// As last announced: whether the open panels' occluders overlap the screen.
    bool IsScreenOccluded() const { return screenOccluded; }
    bool IsRectangleOccluded(const Rect& rectangle) const;
    /// The union of what the open panels' occluders hide; false when they hide nothing.
    bool GetOcclusionArea(Rect& area) const;
    /// Announces a change of `IsScreenOccluded`.
    UpdateState OnLateFrame() override;

    /// A number as at most three digits and a suffix, cut rather than rounded: 12345 is "12.3K", -123456 "-123K".
    /// Below 10000 it is written whole with up to two decimals in the device's culture, "1234,57" in German; the
    /// suffixed form always has a point. Beyond the largest suffix it is written with an exponent, "1.00e69".
    static std::string ShortValue(double value);

    /// Set by the template's manager from its data manager; it must outlive the panels.
    ILocalisationConverter* localisationConverter = nullptr;

    /// The asset manager the UI manager acquired, which nodes use to load pictures and templates. The cache manager is
    /// the scene's, null when the scene acquired none.
    AssetManagement::AssetManager* GetAssetManager() const;
    Cache::CacheManager* GetCacheManager() const;

    EventSystem* GetEventSystem() const { return uiEventSystem.Get(); }
    UiInputModuleExtended* InputModule() const { return inputModule.Get(); }

private:
    friend class Panel;
    friend class InputBlocker;

    using PanelFactory =
        std::function<std::shared_ptr<Panel>(Ref<Scene>, UiDataStorage&, std::vector<Ref<UiDataStorage>>)>;

    std::shared_ptr<IAssetHandle> StartLoad(std::string name, bool persistLoadedScene,
                                            std::shared_ptr<IAssetHandle> parentHandle,
                                            std::function<void()> finaliseAction, bool enable, PanelFactory create,
                                            std::function<void(std::shared_ptr<Panel>)> complete,
                                            std::shared_ptr<IAsynchronousOperationFailure> failure);
    /// `managed` is the scene manager's scene, when it loaded it.
    void OpenPanel(const std::string& name, Scene& scene, bool persistLoadedScene, const PanelFactory& create,
                   const std::function<void(std::shared_ptr<Panel>)>& complete,
                   const std::shared_ptr<IAsynchronousOperationFailure>& failure, InputBlocker block,
                   IScene* managed = nullptr);
    void PanelClosed(Panel& panel);
    void Unblock();
    void SetInputBlocked(bool blocked);
    static void EndSharedAsset(UiDataStorageAsset& asset);

    int blockInputReferenceCount = 0;
    bool inputBlocked = false;
    Ref<AssetManagement::AssetManager> assetManager;
    Ref<EventSystem> uiEventSystem;
    Ref<UiInputModuleExtended> inputModule;
    OrderedMap<std::string, std::shared_ptr<Panel>> panels;
    std::vector<std::shared_ptr<UiDataStorageAsset>> sharedAssets;
    std::shared_ptr<Engine::UiMaterial> greyscaleMaterial;
    std::int64_t singleTouchFrame = 0;
    float timeScale = 1;
    bool screenOccluded = false;
};

/// While it lives, UI input is blocked. Move-only; disposing it twice throws, destroying it never does.
class UiManager::InputBlocker {
public:
    InputBlocker() = default;
    InputBlocker(InputBlocker&& other) noexcept : manager(std::move(other.manager)) { other.manager = nullptr; }
    InputBlocker& operator=(InputBlocker&& other) noexcept;
    ~InputBlocker() { Release(); }

    /// Throws `InvalidOperationError` when it was disposed already.
    void Dispose();
    bool Disposed() const { return !manager; }

private:
    friend class UiManager;
    explicit InputBlocker(UiManager& owner);
    void Release() noexcept;

    Ref<UiManager> manager;
};

/// An open panel: its scene, its nodes and its delayed actions. The template's and the game's panels derive from it.
class UiManager::Panel : public ManagedObject<UiManager> {
public:
    Panel(Ref<Scene> scene, UiDataStorage& data, std::vector<Ref<UiDataStorage>> secondaryDataList);

    Scene* GetScene() const { return scene.Get(); }
    UiDataStorage& Data() const { return Require(data); }
    const std::string& Name() const { return name; }
    const std::vector<Ref<UiDataStorage>>& SecondaryDataList() const { return secondaryDataList; }

    /// The panel's one node of class `T`, or among several the one with that identifier; null when there is none.
    /// Throws `ArgumentError` for several without an identifier.
    template <class T>
    T* GetPanelData(std::string_view identifier = {}) const {
        return static_cast<T*>(SelectPanelData(Candidates<T>({&data, 1}), identifier));
    }
    template <class T>
    T* GetSecondaryPanelData(std::string_view identifier = {}) const {
        return static_cast<T*>(SelectPanelData(Candidates<T>(secondaryDataList), identifier));
    }
    /// The first `T` with that identifier and, when one is given, that custom identifier.
    template <class T>
    T* FindDataStorageNode(std::string_view identifier, std::string_view customIdentifier = {}) const {
        for (T* node : Data().UiAsset()->GetDataStorage<T>()) {
            if (node->Identifier() != identifier) continue;
            if (customIdentifier.empty() || node->CustomIdentifier() == customIdentifier) return node;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindDataStorageNodeList(std::string_view identifier) const {
        std::vector<T*> found;
        for (T* node : Data().UiAsset()->GetDataStorage<T>()) {
            if (node->Identifier() == identifier) found.push_back(node);
        }
        return found;
    }

    /// Runs the action after that many seconds of UI time, at once for none, unless the panel closes first.
    void DelayedAction(float delay, std::function<void()> action);
    /// The same, with UI input blocked until the action has run or the panel has closed.
    void DelayedActionBlocked(float delay, std::function<void()> action);

    void SceneSetActive(bool active);
    void UnloadScene();
    /// Turns the panel's raycasters off, or on again.
    void BlockInput(bool blocked);
    /// Whether a screen point lies on one of the panel's own raycast targets.
    bool IsTouchOver(Vector2 position) const;
    bool HasCameraCanvas() const;
    bool GetOcclusionArea(Rect& area) const;
    bool Persistent() const { return persistent; }

    void OnShutdown() override;
    virtual void OnPause(bool /*paused*/) {}

private:
    friend class UiManager;

    template <class T>
    std::vector<UiDataStorageNode*> Candidates(std::span<const Ref<UiDataStorage>> storages) const {
        std::vector<UiDataStorageNode*> found;
        for (const auto& storage : storages) {
            if (!storage || !storage->UiAsset()) continue;
            for (T* node : storage->UiAsset()->GetDataStorage<T>()) found.push_back(node);
        }
        return found;
    }
    static UiDataStorageNode* SelectPanelData(const std::vector<UiDataStorageNode*>& candidates,
                                              std::string_view identifier);

    Ref<Scene> scene;
    /// The scene manager's handle on the scene, through which it is switched and unloaded.
    std::weak_ptr<IScene> sceneHandle;
    Ref<UiDataStorage> data;
    std::vector<Ref<UiDataStorage>> secondaryDataList;
    std::vector<Ref<GraphicRaycaster>> legacyRaycasterList;
    std::vector<Ref<Occluder>> occluderList;
    Ref<UiPanel> panelRoot;
    std::vector<Ref<Canvas>> canvasList;
    std::string name;
    bool persistent = false;
    bool closed = false;
    std::vector<RoutineHandle> delayedActionSet;
};

/// Posted when the UI comes to cover part of the screen, and when it no longer does.
class ScreenHasBecomeOccludedByUiNotification final : public BaseNotification {};
class ScreenHasStoppedBeingOccludedByUiNotification final : public BaseNotification {};

/// Posts through the manager of the node's asset, when it has one that reaches a bus.
void PostFrom(const UiDataStorageNode& node, INotification&& notification);

/// Posted when a panel has opened, and when it closes, before its nodes shut down.
class NotificationUiPanel final : public BaseNotification {
public:
    enum class State { Opened, Closed };
    BOOST_DESCRIBE_NESTED_ENUM(State, Opened, Closed)

    NotificationUiPanel(UiManager::Panel& panel, State state) : panel(panel), panelState(state) {}

    UiManager::Panel& Panel() const { return panel; }
    State PanelState() const { return panelState; }

private:
    UiManager::Panel& panel;
    State panelState;
};

}  // namespace Kelvane::Ui
