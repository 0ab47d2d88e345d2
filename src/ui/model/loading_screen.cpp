/*
 * Runs a loading screen from panel load to disposal, and a manager that tracks a default screen
 * and the current one. Setup starts the load, and OnMainPanelLoaded hooks the transition's two
 * ends, which then drive OnFullyVisible and OnFullyHidden. Display and Hide need the loaded panel,
 * since both work on its transition. Callbacks wait in one-shot events until the matching end is
 * reached, and the flags given to Display decide what happens after hiding.
 */
#include "ui/model/loading_screen.h"

namespace Kelvane::Ui {

bool LoadingScreen::Has(DisplayFlags flag) const {
    // Flags combine as bits: Instant with DisposeWhenHidden is 3, and 3 & 2 is non-zero, so both
    // are found. Asking for None always gives false.
    return (static_cast<int>(displayFlags) & static_cast<int>(flag)) != 0;
}

void LoadingScreen::Setup(IInitialiser& initialiser, UiManager& manager, std::string name,
                          std::shared_ptr<Operation> operation, std::shared_ptr<IAssetHandle> parentHandle) {
    BaseNotificationObject::Setup(initialiser);
    uiManager = &manager;
    screenName = std::move(name);
    SetName(screenName);
    loading = true;

    // Held weakly so that a running load does not keep the screen alive. It needs the screen to be
    // owned by a shared_ptr already, as it is when Create calls Setup.
    const std::weak_ptr<LoadingScreen> weak = std::static_pointer_cast<LoadingScreen>(shared_from_this());
    auto load = std::make_shared<DefaultAsynchronousOperationOf<std::shared_ptr<UiManager::Panel>>>(
        [weak, operation](std::shared_ptr<UiManager::Panel> loaded) {
            const std::shared_ptr<LoadingScreen> self = weak.lock();
            if (!self || self->disposed) {
                // Disposed while it loaded: the panel goes again at once.
                if (self && self->uiManager) self->uiManager->Close(*loaded);
                if (operation) operation->OnCancel();
                return;
            }
            self->loading = false;
            self->panelLoadHandle = nullptr;
            // The panel is wired up before the operation completes, so whoever hears the
            // completion can call Display straight away.
            self->OnMainPanelLoaded(std::move(loaded));
            if (operation) operation->OnComplete(self);
        },
        operation);
    const auto ended = [weak] {
        if (const auto self = weak.lock()) self->loading = false;
    };
    load->failedAction.Add([ended](const std::shared_ptr<IError>&) { ended(); });
    load->exceptionAction.Add([ended](const std::exception_ptr&) { ended(); });
    load->cancelAction.Add(ended);
    panelLoadHandle = manager.Load<UiManager::Panel>(screenName, load, true, std::move(parentHandle));
}

void LoadingScreen::OnMainPanelLoaded(std::shared_ptr<UiManager::Panel> loaded) {
    panel = std::move(loaded);
    panelData = panel->GetPanelData<UiDataPanelLoadingScreen>();
    UiDataStorageNodeAnimate& transition = Require(Require(panelData).mainLoadingTransition);
    // These handlers capture a bare this, which is why Dispose disconnects them.
    reachedEnd = transition.reachedEndOfPlaybackEvent.Add([this] { OnFullyVisible(); });
    reachedStart = transition.reachedStartOfPlaybackEvent.Add([this] { OnFullyHidden(); });
    // The loaded panel stays out of sight until Display is called.
    SetCanvasHidden(true);
}

void LoadingScreen::SetCanvasHidden(bool hidden) {
    if (panelData && panelData->canvas) panelData->canvas->disabled.SetValue(hidden);
}

void LoadingScreen::Display(DisplayFlags flags, Callback onFullyVisible) {
    // Replaces the flags of the previous display. DisposeWhenHidden is read from here only once
    // the screen has gone out.
    displayFlags = flags;
    // Added before the transition is touched, because an instant display raises the event within
    // this same call.
    if (onFullyVisible) fullyVisibleEvent.Add(std::move(onFullyVisible)).Detach();
    SetCanvasHidden(false);
    Trigger(NotificationLoadingScreenStart(*this));
    UiDataStorageNodeAnimate& transition = Require(Require(panelData).mainLoadingTransition);
    if (!Has(DisplayFlags::Instant)) return transition.SetAnimateState(UiDataStorageNodeAnimate::State::Forward);
    // Setting the end state raises no end of playback, so an instant display reports itself.
    transition.SetAnimateState(UiDataStorageNodeAnimate::State::End);
    OnFullyVisible();
}

void LoadingScreen::Hide(Callback onFullyHidden) {
    if (onFullyHidden) fullyHiddenEvent.Add(std::move(onFullyHidden)).Detach();
    Require(Require(panelData).mainLoadingTransition).SetAnimateState(UiDataStorageNodeAnimate::State::Backward);
}

void LoadingScreen::OnFullyVisible() {
    // A handler may drop the last outside reference to this screen, so one is held until the
    // method ends.
    const auto keep = shared_from_this();
    // Moved out before raising, so a callback added by a handler waits for the next time instead
    // of joining or being lost with this round.
    Event<LoadingScreen&> raised = std::move(fullyVisibleEvent);
    fullyVisibleEvent = {};
    raised(*this);
    Trigger(NotificationOnLoadingScreenFullyVisible(*this));
}

void LoadingScreen::OnFullyHidden() {
    const auto keep = shared_from_this();
    Event<LoadingScreen&> raised = std::move(fullyHiddenEvent);
    fullyHiddenEvent = {};
    raised(*this);
    Trigger(NotificationOnLoadingScreenFullyHidden(*this));
    // Callbacks and the notice have run by now, so they still find the panel in place. Without the
    // flag the panel stays loaded and can be displayed again.
    if (Has(DisplayFlags::DisposeWhenHidden)) return Dispose();
    SetCanvasHidden(true);
}

void LoadingScreen::Dispose() {
    // A load that can no longer be cancelled closes its panel when it lands.
    disposed = true;
    Helper::HandleHelper::CancelAndMakeDefault(panelLoadHandle);
    // Disconnected before the panel closes, so its transition can no longer call into this screen.
    reachedEnd.Disconnect();
    reachedStart.Disconnect();
    if (panel && uiManager && uiManager->IsOpen(panel->Name())) uiManager->Close(*panel);
    panel = nullptr;
    panelData = nullptr;
    BaseNotificationObject::Dispose();
}

void LoadingScreenManager::OnRegister() {
    Manager::OnRegister();
    uiManager = &AcquireUiManager();
}

void LoadingScreenManager::OnShutdown() {
    // The member is emptied before Dispose runs, so nothing called from there finds a
    // half-disposed default screen.
    if (defaultScreen) std::exchange(defaultScreen, nullptr)->Dispose();
    currentScreen = nullptr;
    Manager::OnShutdown();
}

void LoadingScreenManager::Initialise(bool displayWhenLoaded) {
    if (defaultScreen) throw InvalidOperationError("Loading screen is already loaded/loading");
    const Ref<LoadingScreenManager> self = this;
    auto operation = std::make_shared<DefaultAsynchronousOperationOf<std::shared_ptr<LoadingScreen>>>(
        [self, displayWhenLoaded](std::shared_ptr<LoadingScreen> screen) {
            // The manager may be gone when the load ends, hence the check. The screen comes in as
            // an argument, so this does not depend on defaultScreen being assigned yet.
            if (self) self->OnDefaultScreenLoadComplete(screen, displayWhenLoaded);
        });
    defaultScreen = LoadingScreen::Create(Require(GetInitialiser()), Require(uiManager), LoadingScreenSceneName(),
                                          std::move(operation));
}

void LoadingScreenManager::OnDefaultScreenLoadComplete(const std::shared_ptr<LoadingScreen>& screen,
                                                       bool displayWhenLoaded) {
    if (displayWhenLoaded) Show(screen, LoadingScreen::DisplayFlags::None);
}

void LoadingScreenManager::Show(std::shared_ptr<LoadingScreen> screen, LoadingScreen::DisplayFlags flags,
                                LoadingScreen::Callback onFullyVisible) {
    // The outgoing screen is hidden without a callback and plays out while the new one comes in.
    // When both are the same screen, Display comes last and sets the final direction.
    if (currentScreen) currentScreen->Hide();
    currentScreen = std::move(screen);
    currentScreen->Display(flags, std::move(onFullyVisible));
}

void LoadingScreenManager::Display(LoadingScreen::DisplayFlags flags, LoadingScreen::Callback onFullyVisible) {
    // Initialise must have run and its panel must have loaded before this is called.
    Show(defaultScreen, flags, std::move(onFullyVisible));
}

void LoadingScreenManager::Hide(Callback onFullyHidden) {
    if (!currentScreen) {
        if (onFullyHidden) onFullyHidden(nullptr);
        return;
    }
    const Ref<LoadingScreenManager> self = this;
    currentScreen->Hide([self, onFullyHidden](LoadingScreen& hidden) {
        // Another screen may have been shown meanwhile. If A is going out and Show has made B
        // current, the end of A must not clear B. The screen passed on stays valid after the
        // reset, because OnFullyHidden holds a reference to it.
        if (self && self->currentScreen.get() == &hidden) self->currentScreen = nullptr;
        if (onFullyHidden) onFullyHidden(&hidden);
    });
}

}  // namespace Kelvane::Ui
