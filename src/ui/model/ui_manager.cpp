/*
 * Opens, tracks and closes panels, shares node assets among them and blocks UI input. StartLoad
 * takes an input block and loads a scene; OpenPanel checks the scene, starts its nodes, builds the
 * Panel and files it in panels by name. Closing runs through Panel::OnShutdown, which reports back
 * through PanelClosed before it ends the panel's nodes. Assets in sharedAssets outlive single
 * panels and end with the manager's deactivation or shutdown, after the panels. Input stays
 * blocked while blockInputReferenceCount is above zero, and an InputBlocker that holds a manager
 * accounts for one count.
 */
#include "ui/model/ui_manager.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "data/assets/asset_manager.h"
#include "data/files/cache_manager.h"
#include "data/localisation/locale.h"
#include "data/scenes/scene_manager.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "framework/logging/debug_logging.h"
#include "ui/model/input/ui_input.h"
#include "ui/model/nodes/container_nodes.h"

namespace Kelvane::Ui {

namespace {

// Indexed by the number of thousands groups minus one: "K" at 0 stands for 10^3 and "RR" at 21 for
// 10^66. ShortValue switches to an exponent beyond the last entry, so the order matters and
// entries can be appended.
constexpr std::array<const char*, 22> stringSuffixes = {"K",  "M",  "B",  "T",  "AA", "BB", "CC", "DD",
                                                        "EE", "FF", "GG", "HH", "II", "JJ", "KK", "LL",
                                                        "MM", "NN", "OO", "PP", "QQ", "RR"};

/// Holds an input block until the frame after it starts.
Routine ReleaseNextFrame(UiManager::InputBlocker block) {
    co_await NextFrame();
    block.Dispose();
}

/// Counts the delay down on UI time, then runs the action. A block it holds is released when it ends, however.
Routine RunDelayed(Ref<UiManager> manager, float delay, std::function<void()> action, UiManager::InputBlocker block) {
    // The current frame's time counts before the first wait. With a delay of 0.25 and a DeltaTime
    // of 0.1 the delay falls to 0.15, 0.05 and -0.05, so the action runs after three waits; a
    // delay of zero or less runs it without a wait.
    while (delay > 0) {
        delay -= manager ? manager->DeltaTime() : 0;
        co_await NextFrame();
    }
    action();
    if (!block.Disposed()) block.Dispose();
}

}  // namespace

// Drops the notification silently when the node has no manager or the bus cannot be reached, so a
// node need not check first.
void PostFrom(const UiDataStorageNode& node, INotification&& notification) {
    UiManager* manager = node.Manager();
    if (manager && manager->TryReachableBus()) manager->Trigger(notification);
}

void UiPanel::Describe(TypeBuilder<UiPanel>& type) {
    type.Base<EngineBehaviour>()
        .Field("dataStorage", &UiPanel::dataStorage)
        .Field("eventSystem", &UiPanel::eventSystem)
        .Field("secondaryDataStorageList", &UiPanel::secondaryDataStorageList)
        .Field("occluders", &UiPanel::occluders)
        .Field("canvases", &UiPanel::canvases)
        .Field("legacyRaycasters", &UiPanel::legacyRaycasters);
}

void UiPanel::OnRaycasterAdded(UiRaycaster& raycaster) {
    raycasters.emplace_back(&raycaster);
}

void UiPanel::OnRaycasterRemoved(UiRaycaster& raycaster) {
    std::erase(raycasters, Ref<UiRaycaster>(&raycaster));
}

void UiManager::OnWake() {
    Manager::OnWake();
    panels.Clear();
    sharedAssets.clear();
}

void UiManager::OnRegister() {
    Manager::OnRegister();
    // Panels come through the asset manager, which needs the scene manager acquired before it. Acquired at every
    // scene's acquisition, so that a UI manager handed over to the next scene keeps it.
    assetManager = &Require(GetInitialiser()).AcquireManager<AssetManagement::AssetManager>();
}

void UiManager::OnInitialise() {
    Manager::OnInitialise();
    // Both guards let this method run more than once: the update registration and the event system
    // are made only if missing.
    if (!IsRegisteredForUpdate(UpdateType::LateFrame)) RegisterForUpdate(UpdateType::LateFrame);
    if (uiEventSystem) return;
    SceneObject& holder = SceneObject::Create("UiManagerEventSystem");
    App().GetScenes().KeepAcrossLoads(holder);
    uiEventSystem = &holder.AddComponent<EventSystem>();
    inputModule = &holder.AddComponent<UiInputModuleExtended>();
}

AssetManagement::AssetManager* UiManager::GetAssetManager() const {
    return assetManager.Get();
}

Cache::CacheManager* UiManager::GetCacheManager() const {
    const Initialiser* initialiser = GetInitialiser();
    return initialiser ? initialiser->TryGetManager<Cache::CacheManager>() : nullptr;
}

void UiManager::OnDeactivate() {
    // Panels first, since their nodes may use the shared ones.
    Manager::OnDeactivate();
    // Walks a copy because entries are erased from sharedAssets inside the loop; the copy also
    // keeps each asset alive while it ends.
    for (const auto& asset : std::vector(sharedAssets)) {
        if (asset->Persistent()) continue;
        EndSharedAsset(*asset);
        std::erase(sharedAssets, asset);
    }
}

void UiManager::OnShutdown() {
    if (IsRegisteredForUpdate(UpdateType::LateFrame)) UnregisterForUpdate(UpdateType::LateFrame);
    // Copied because a panel that shuts down removes itself from panels through PanelClosed. The
    // copy holds the panel, so its scene can still be unloaded after its release.
    for (const auto& [name, panel] : std::vector(panels.begin(), panels.end())) {
        const bool persistent = panel->Persistent();
        ReleaseManagedObject(*panel);
        if (persistent) panel->UnloadScene();
    }
    for (const auto& asset : std::exchange(sharedAssets, {})) EndSharedAsset(*asset);
    if (uiEventSystem) Destroy(uiEventSystem->GetObject());
    Manager::OnShutdown();
}

void UiManager::OnPause(bool paused) {
    Manager::OnPause(paused);
    for (const auto& [name, panel] : std::vector(panels.begin(), panels.end())) panel->OnPause(paused);
}

void UiManager::EndSharedAsset(UiDataStorageAsset& asset) {
    asset.Shutdown();
    asset.Unload();
}

std::shared_ptr<DefaultAsynchronousOperationOf<IScene*>> UiManager::CreateUiLoadingOperation(bool /*enable*/) {
    return std::make_shared<DefaultAsynchronousOperationOf<IScene*>>();
}

void UiManager::LoadDefaultAssets() {
    const Ref<UiManager> self = this;
    auto operation = std::make_shared<DefaultAsynchronousOperationOf<std::shared_ptr<Engine::UiMaterial>>>(
        [self](std::shared_ptr<Engine::UiMaterial> material) {
            if (self) self->greyscaleMaterial = std::move(material);
        });
    Require(GetAssetManager())
        .LoadAsset<Engine::UiMaterial>("material_ui_defaultgreyscale", operation, nullptr, {}, true);
}

std::shared_ptr<IAssetHandle> UiManager::StartLoad(std::string name, bool persistLoadedScene,
                                                   std::shared_ptr<IAssetHandle> parentHandle,
                                                   std::function<void()> finaliseAction, bool enable,
                                                   PanelFactory create,
                                                   std::function<void(std::shared_ptr<Panel>)> complete,
                                                   std::shared_ptr<IAsynchronousOperationFailure> failure) {
    // Refused before any block is taken. Only OpenPanel files the name, so two loads of one name
    // can both get past this, and OpenPanel checks again.
    if (panels.Contains(name)) throw DuplicateKeyError("The panel '" + name + "' is open already");
    // Held by shared_ptr so that the completion and failure callbacks share one block: whichever
    // runs hands it on or disposes of it.
    auto block = std::make_shared<InputBlocker>(BlockInput());
    const std::string sceneName = name + PanelSuffix();
    const Ref<UiManager> self = this;
    const auto fail = [failure, self, block](const std::string& message) {
        Log::Error(message);
        if (!block->Disposed()) block->Dispose();
        if (failure && self) failure->OnFailed(std::make_shared<LogError>(std::string(LogCategory), message));
    };

    AssetManagement::AssetManager& assets = Require(GetAssetManager());
    const std::shared_ptr<DefaultAsynchronousOperationOf<IScene*>> sceneOperation = CreateUiLoadingOperation(enable);
    sceneOperation->completionAction.Add([self, name, persistLoadedScene, create, complete, failure, block,
                                          fail](IScene* loaded) {
        if (!self) return;
        const std::vector<SceneObject*> roots = loaded ? loaded->RootSceneObjectList() : std::vector<SceneObject*>();
        if (roots.empty()) {
            if (loaded) loaded->Unload(true);
            return fail("Could not find the UiPanel object in the scene: " + name);
        }
        // Hands the block on, so that input stays blocked until the frame after the panel opens.
        self->OpenPanel(name, roots.front()->GetScene(), persistLoadedScene, create, complete, failure,
                        std::move(*block), loaded);
    });
    // The caller hears how the load failed; then the block is let go of.
    sceneOperation->ForwardFailures(failure);
    const auto release = [block] {
        if (!block->Disposed()) block->Dispose();
    };
    sceneOperation->failedAction.Add([release](const std::shared_ptr<IError>&) { release(); });
    sceneOperation->exceptionAction.Add([release](const std::exception_ptr&) { release(); });
    sceneOperation->cancelAction.Add(release);
    return assets.LoadAssetScene(sceneName, sceneOperation, std::move(parentHandle), std::move(finaliseAction),
                                 persistLoadedScene);
}

void UiManager::OpenPanel(const std::string& name, Scene& scene, bool persistLoadedScene, const PanelFactory& create,
                          const std::function<void(std::shared_ptr<Panel>)>& complete,
                          const std::shared_ptr<IAsynchronousOperationFailure>& failure, InputBlocker block,
                          IScene* managed) {
    // Everything is checked before anything changes, so that a refused panel leaves nothing behind.
    UiPanel* root = nullptr;
    for (SceneObject* object : std::vector(scene.Roots().begin(), scene.Roots().end())) {
        if ((root = object->GetComponent<UiPanel>())) break;
    }
    std::string problem;
    if (!root) {
        problem = "Could not find the UiPanel object in the scene: ";
    } else if (!root->dataStorage || !root->dataStorage->UiAsset()) {
        problem = "Panel's dataStorage field is null in the scene: ";
    } else if (!root->eventSystem) {
        problem = "Panel's eventSystem field is null in scene: ";
    } else if (!root->secondaryDataStorageList) {
        problem = "Panel's secondard data storage node list is null in scene: ";
    } else if (panels.Contains(name)) {
        problem = "The panel is open already: ";
    }
    if (!problem.empty()) {
        if (managed) {
            managed->Unload(true);
        } else {
            App().GetScenes().Unload(scene);
        }
        problem += name;
        Log::Error(problem);
        if (failure) failure->OnFailed(std::make_shared<LogError>(std::string(LogCategory), problem));
        return;
    }

    UiDataStorage& data = *root->dataStorage;
    data.Initialise(this);
    // The manager's own event system from OnInitialise serves the panels, so the one in the scene
    // is removed.
    Destroy(root->eventSystem->GetObject());
    std::vector<Ref<UiDataStorage>> secondary;
    for (const auto& storage : *root->secondaryDataStorageList) {
        auto shared = storage ? std::dynamic_pointer_cast<UiDataStorageAsset>(storage->Asset()) : nullptr;
        if (!shared) continue;
        secondary.push_back(storage);
        // A shared asset is started once, by the first panel that lists it; later panels only
        // reference it. The entry goes in before Initialise, so the asset already counts as shared
        // while its nodes start.
        if (std::find(sharedAssets.begin(), sharedAssets.end(), shared) != sharedAssets.end()) continue;
        sharedAssets.push_back(std::move(shared));
        storage->Initialise(this);
    }

    std::shared_ptr<Panel> panel = create(&scene, data, std::move(secondary));
    panel->name = name;
    panel->canvasList = root->canvases;
    panel->legacyRaycasterList = root->legacyRaycasters;
    panel->occluderList = root->occluders;
    panel->panelRoot = root;
    panel->persistent = persistLoadedScene;
    if (auto* handle = dynamic_cast<SceneManager::Scene*>(managed)) {
        // The aliasing pointer shares ownership with the handle; Panel keeps it weakly, so the
        // panel does not hold the handle alive.
        panel->sceneHandle = std::shared_ptr<IScene>(handle->shared_from_this(), handle);
    }
    RegisterManagedObject<UiManager>(panel);
    panels.Add(name, panel);
    // The block was taken before this panel was in panels, so SetInputBlocked did not reach it and
    // it is blocked on its own here. The release in the next frame unblocks it, provided no other
    // block is held.
    panel->BlockInput(true);

    StartRoutine(ReleaseNextFrame(std::move(block)));
    complete(panel);
    // The callback may have closed the panel; it is then neither persisted nor announced as
    // opened.
    if (panel->closed) return;
    if (persistLoadedScene) PersistManagedObject(*panel);
    if (persistLoadedScene && managed) managed->Persist();
    if (TryReachableBus()) Trigger(NotificationUiPanel(*panel, NotificationUiPanel::State::Opened));
}

void UiManager::Close(Panel& panel) {
    // Holds the panel after it drops out of panels, so that UnloadScene still has an object to run
    // on. Comparing pointers refuses a closed panel whose name has been opened again.
    const std::shared_ptr<Panel> kept = panels.Contains(panel.Name()) ? panels.At(panel.Name()) : nullptr;
    if (kept.get() != &panel) throw ArgumentError("The panel '" + panel.Name() + "' is not open");
    ReleaseManagedObject(panel);
    panel.UnloadScene();
}

void UiManager::PanelClosed(Panel& panel) {
    const std::shared_ptr<Panel>* found = panels.Find(panel.Name());
    if (!found || found->get() != &panel) return;
    // Kept alive until the notification is over.
    const std::shared_ptr<Panel> closing = *found;
    // Removed before the notification, so a listener finds the name free and can open it again.
    panels.Remove(panel.Name());
    if (TryReachableBus()) Trigger(NotificationUiPanel(panel, NotificationUiPanel::State::Closed));
}

void UiManager::SetActive(Panel& panel, bool active) {
    panel.SceneSetActive(active);
}

UiManager::Panel& UiManager::GetPanelByName(std::string_view name) const {
    return *panels.At(std::string(name));
}

UiDataStorageNode& UiManager::CloneListElement(Panel& panel, UiDataStorageNodeList& list, std::string customIdentifier,
                                               bool disabled, ReferenceMap* map, const TypeInfo* elementType) {
    // Passing one map over several calls lets a clone's references reach clones made earlier;
    // without one, the map lives for this call alone. A map passed in must not hold the element
    // yet, or AddMapping throws.
    ReferenceMap fresh;
    ReferenceMap& used = map ? *map : fresh;
    UiDataStorageNode& element = Require(list.Element());
    UiDataStorageAsset& asset = Require(panel.Data().UiAsset());
    UiDataStorageNode& clone =
        asset.AddNode(used, elementType ? *elementType : element.GetType(), element, std::move(customIdentifier));
    used.AddMapping(element, clone);
    list.AddNode(clone, disabled);
    // Comes last, when the map holds the element and the nodes cloned with it; earlier, references
    // to nodes not yet mapped would go on naming the template's.
    clone.RemapReferences(used);
    return clone;
}

void UiManager::RemoveListElement(Panel& panel, UiDataStorageNodeList& list, UiDataStorageNode& clone,
                                  const TypeInfo* elementType) {
    // Out of the list first, since the asset ends the node. The elementType must match the one
    // given to CloneListElement, because it is the key the clone is filed under.
    list.RemoveNode(clone);
    Require(panel.Data().UiAsset()).RemoveNode(elementType ? *elementType : clone.GetType(), clone);
}

UiManager::InputBlocker UiManager::BlockInput() {
    return InputBlocker(*this);
}

void UiManager::Unblock() {
    // With two blocks held the count goes 2, 1, 0, and input returns only at 0.
    if (--blockInputReferenceCount == 0) SetInputBlocked(false);
}

void UiManager::SetInputBlocked(bool blocked) {
    for (const auto& [name, panel] : std::vector(panels.begin(), panels.end())) panel->BlockInput(blocked);
    inputBlocked = blocked;
}

bool UiManager::IsHandlingInput(std::int32_t pointerId) const {
    return inputBlocked || (uiEventSystem && uiEventSystem->IsPointerOverUi(pointerId));
}

// The first caller in a frame gets true and later ones false, until FrameCount moves on.
bool UiManager::AcquireSingleTouch() {
    const std::int64_t frame = Time().FrameCount();
    if (frame == singleTouchFrame) return false;
    singleTouchFrame = frame;
    return true;
}

float UiManager::DeltaTime() const {
    // The cap comes before the scale: with a cap of 0.1 and a timeScale of 2, a frame of 0.5
    // seconds counts as 0.2. A long stall thus moves delays on by a bounded step.
    return std::min(Time().UnscaledDeltaTime(), maximumDeltaTime) * timeScale;
}

bool UiManager::HasCameraCanvas() const {
    return std::any_of(panels.begin(), panels.end(), [](const auto& entry) { return entry.second->HasCameraCanvas(); });
}

namespace {

Rect NonInverted(const Rect& rectangle) {
    // A negative size puts corner b below a. Min (10, 0) with Size (-4, 5) gives the corners (6,
    // 0) and (10, 5).
    const Vector2 a = rectangle.Min(), b = rectangle.Min() + rectangle.Size();
    return Rect::FromCorners(glm::min(a, b), glm::max(a, b));
}

/// Joins the areas that `contribute` gives into `area`; false when none did.
template <class Each>
bool Accumulate(Rect& area, Each each) {
    area = {};
    bool found = false;
    each([&](const Rect& part) {
        const Rect straight = NonInverted(part);
        // The first part replaces the empty rectangle, which would otherwise pull the origin into
        // the result. Parts (2, 2) to (3, 3) and (5, 5) to (6, 6) give (2, 2) to (6, 6), a
        // bounding box that covers the gap as well.
        area = found ? Rect::FromCorners(glm::min(area.Min(), straight.Min()),
                                         glm::max(area.Min() + area.Size(), straight.Min() + straight.Size()))
                     : straight;
        found = true;
    });
    return found;
}

}  // namespace

bool UiManager::GetOcclusionArea(Rect& area) const {
    return Accumulate(area, [&](const auto& add) {
        for (const auto& [name, panel] : panels) {
            Rect part;
            if (panel->GetOcclusionArea(part)) add(part);
        }
    });
}

bool UiManager::Panel::GetOcclusionArea(Rect& area) const {
    return Accumulate(area, [&](const auto& add) {
        for (const auto& occluder : occluderList) {
            Rect part;
            if (occluder && occluder->GetOccludedArea(part)) add(part);
        }
    });
}

bool UiManager::IsRectangleOccluded(const Rect& rectangle) const {
    Rect area;
    return GetOcclusionArea(area) && area.Overlaps(rectangle);
}

UpdateState UiManager::OnLateFrame() {
    const Vector2 screen = App().Service<Input>().ScreenSize();
    const bool occluded = IsRectangleOccluded({0, 0, screen.x, screen.y});
    // Only changes are announced. While the bus is out of reach the stored state stays as it was,
    // so a change that still holds is announced once the bus is back.
    if (occluded == screenOccluded || !TryReachableBus()) return UpdateState::Updating;
    screenOccluded = occluded;
    if (occluded) {
        Trigger(ScreenHasBecomeOccludedByUiNotification());
    } else {
        Trigger(ScreenHasStoppedBeingOccludedByUiNotification());
    }
    return UpdateState::Updating;
}

std::string UiManager::ShortValue(double value) {
    const Culture& culture = Locale::CultureInfo();
    if (!std::isfinite(value)) return FormatNumber(value, "0", culture);
    // The sign stands apart, so that a negative number shows as many digits as its magnitude.
    const double magnitude = std::abs(value);
    const std::string digits = FormatNumber(magnitude, "0", culture);
    const std::size_t length = digits.size();
    if (length < 5) return FormatNumber(value, "0.##", culture);
    const std::string sign = value < 0 ? culture.negativeSign : "";

    // Three digits are kept and the rest cut off, not rounded: 12999 gives 12.9K.
    std::string shown = digits.substr(0, 3);
    // For 1234567 the length is 7, so group is 2 and lead is 1, which gives 1.23M. For 123456
    // group is 1 and lead is 3, so no point is inserted and the result is 123K.
    const std::size_t group = (length - 1) / 3;
    // Past 22 groups, from 70 digits on, the form is 1.23e69.
    if (group > stringSuffixes.size()) return sign + shown.insert(1, ".") + "e" + std::to_string(length - 1);
    const std::size_t lead = 1 + (length - 1) % 3;
    if (lead < 3) shown.insert(lead, ".");
    return sign + shown + stringSuffixes[group - 1];
}

UiManager::InputBlocker::InputBlocker(UiManager& owner) : manager(&owner) {
    if (owner.blockInputReferenceCount++ == 0) owner.SetInputBlocked(true);
}

UiManager::InputBlocker& UiManager::InputBlocker::operator=(InputBlocker&& other) noexcept {
    if (this == &other) return *this;
    // This object's own block ends before it takes over the other's. When both hold blocks of one
    // manager the count does not reach zero in between, since the other still has its own.
    Release();
    manager = std::move(other.manager);
    other.manager = nullptr;
    return *this;
}

void UiManager::InputBlocker::Dispose() {
    if (!manager) throw InvalidOperationError("DisableHandle has already been disposed");
    UiManager* owner = manager.Get();
    // Cleared before Unblock, so that a second call cannot lower the count twice for one block.
    manager = nullptr;
    owner->Unblock();
}

// Unlike Dispose, this accepts an empty blocker, and it logs errors because it must not throw.
void UiManager::InputBlocker::Release() noexcept {
    UiManager* owner = manager.Get();
    manager = nullptr;
    if (!owner) return;
    try {
        owner->Unblock();
    } catch (const std::exception& exception) {
        Log::Exception(exception, "releasing an input block");
    }
}

UiManager::Panel::Panel(Ref<Scene> scene, UiDataStorage& data, std::vector<Ref<UiDataStorage>> secondaryDataList)
    : scene(std::move(scene)), data(&data), secondaryDataList(std::move(secondaryDataList)) {}

UiDataStorageNode* UiManager::Panel::SelectPanelData(const std::vector<UiDataStorageNode*>& candidates,
                                                     std::string_view identifier) {
    if (candidates.empty()) return nullptr;
    // A lone candidate is taken even when its identifier differs from the one asked for. With
    // several, an identifier that matches none gives null, and an empty identifier throws.
    if (candidates.size() == 1) return candidates.front();
    if (!identifier.empty()) {
        const auto found = std::find_if(candidates.begin(), candidates.end(),
                                        [&](UiDataStorageNode* node) { return node->Identifier() == identifier; });
        return found == candidates.end() ? nullptr : *found;
    }
    std::vector<std::string> names;
    for (UiDataStorageNode* node : candidates) names.push_back(node->GetType().name + "[" + node->Identifier() + "]");
    throw ArgumentError("There are two configs in the data and no identifier was specified: " +
                        fmt::format("{}", fmt::join(names, ", ")));
}

void UiManager::Panel::DelayedAction(float delay, std::function<void()> action) {
    // Finished routines are dropped at each call, which keeps the set from growing for as long as
    // the panel is open.
    std::erase_if(delayedActionSet, [](const RoutineHandle& handle) { return !handle.IsRunning(); });
    UiManager& manager = Require(GetManager());
    delayedActionSet.push_back(manager.StartRoutine(RunDelayed(&manager, delay, std::move(action), {})));
}

void UiManager::Panel::DelayedActionBlocked(float delay, std::function<void()> action) {
    std::erase_if(delayedActionSet, [](const RoutineHandle& handle) { return !handle.IsRunning(); });
    UiManager& manager = Require(GetManager());
    // The block is taken now, not when the delay is over, so input is off for the whole wait.
    delayedActionSet.push_back(
        manager.StartRoutine(RunDelayed(&manager, delay, std::move(action), manager.BlockInput())));
}

void UiManager::Panel::SceneSetActive(bool active) {
    // The handle remembers which roots were off, so that activating the scene again leaves those off.
    if (const std::shared_ptr<IScene> handle = sceneHandle.lock(); handle && scene) handle->SetActive(active);
}

void UiManager::Panel::UnloadScene() {
    // Through the handle, which the scene manager then lets go of.
    if (const std::shared_ptr<IScene> handle = sceneHandle.lock()) return handle->Unload(true);
    if (Scene* own = scene.Get()) App().GetScenes().Unload(*own);
}

void UiManager::Panel::BlockInput(bool blocked) {
    for (const auto& raycaster : legacyRaycasterList) {
        if (raycaster) raycaster->SetEnabled(!blocked);
    }
    if (!panelRoot) return;
    for (const auto& raycaster : std::vector(panelRoot->RaycasterList())) {
        if (raycaster) raycaster->SetEnabled(!blocked);
    }
}

bool UiManager::Panel::IsTouchOver(Vector2 position) const {
    if (!panelRoot) return false;
    std::vector<RaycastResult> results;
    const UiManager* manager = GetManager();
    for (const auto& raycaster : std::vector(panelRoot->RaycasterList())) {
        if (raycaster) raycaster->Raycast(position, manager ? manager->GetEventSystem() : nullptr, results);
    }
    return !results.empty();
}

bool UiManager::Panel::HasCameraCanvas() const {
    return std::any_of(canvasList.begin(), canvasList.end(), [](const Ref<Canvas>& canvas) {
        return canvas && canvas->GetRenderMode() != Canvas::RenderMode::Overlay;
    });
}

void UiManager::Panel::OnShutdown() {
    if (closed) return;
    // Set before the rest runs, so a nested shutdown from a listener returns at once; OpenPanel
    // also reads it after its callback.
    closed = true;
    // Pending delayed actions stop first, before the nodes they may use have ended.
    for (auto& handle : std::exchange(delayedActionSet, {})) handle.Stop();
    // Listeners hear of the closing while the nodes are still filed, because the asset is shut
    // down below.
    if (UiManager* manager = GetManager()) manager->PanelClosed(*this);
    if (data && data->UiAsset()) {
        UiDataStorageAsset& asset = *data->UiAsset();
        asset.Shutdown();
        asset.Unload();
    }
    ManagedObject<UiManager>::OnShutdown();
}

}  // namespace Kelvane::Ui
