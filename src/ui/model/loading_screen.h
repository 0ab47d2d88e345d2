#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/notifications/notification_behaviour.h"
#include "ui/model/nodes/animate_node.h"
#include "ui/model/nodes/text_nodes.h"
#include "ui/model/ui_manager.h"

namespace Kelvane::Ui {

/// The root node of a loading-screen panel.
class UiDataPanelLoadingScreen final : public UiDataStorageNodePanel {
public:
    static void Describe(TypeBuilder<UiDataPanelLoadingScreen>& type) {
        type.Base<UiDataStorageNodePanel>()
            .Field("mainLoadingTransition", &UiDataPanelLoadingScreen::mainLoadingTransition)
            .Field("canvas", &UiDataPanelLoadingScreen::canvas)
            .Field("tipText", &UiDataPanelLoadingScreen::tipText);
    }
    Ref<UiDataStorageNodeAnimate> mainLoadingTransition;
    Ref<UiDataStorageNodeCanvas> canvas;
    Ref<UiDataStorageNodeText> tipText;
};

/// A panel shown over everything while the game changes state. It comes in through its transition, says when it is
/// fully visible, and again when it has gone out. Its panel stays loaded, across scene changes, until it is disposed.
class LoadingScreen : public BaseNotificationObject {
public:
    enum class DisplayFlags { None = 0, Instant = 1, DisposeWhenHidden = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(DisplayFlags, None, Instant, DisposeWhenHidden)

    static constexpr std::string_view logCategory = "LoadingScreen/LoadingScreen";

    using Callback = std::function<void(LoadingScreen&)>;
    using Operation = IAsynchronousOperationOf<std::shared_ptr<LoadingScreen>>;

    static void Describe(TypeBuilder<LoadingScreen>& type) { type.Base<BaseNotificationObject>(); }

    /// A new screen of class `T` that starts loading its panel; it is returned before the panel has loaded.
    template <std::derived_from<LoadingScreen> T = LoadingScreen>
    static std::shared_ptr<T> Create(IInitialiser& initialiser, UiManager& uiManager, std::string screenName,
                                     std::shared_ptr<Operation> operation,
                                     std::shared_ptr<IAssetHandle> parentHandle = nullptr) {
        auto made = MakeAsset<T>();
        made->Setup(initialiser, uiManager, std::move(screenName), std::move(operation), std::move(parentHandle));
        return made;
    }

    /// Reaches the bus and loads the panel, under the parent handle when there is one; the operation hears how the
    /// load ended.
    virtual void Setup(IInitialiser& initialiser, UiManager& uiManager, std::string screenName,
                       std::shared_ptr<Operation> operation, std::shared_ptr<IAssetHandle> parentHandle = nullptr);
    bool Ready() const { return static_cast<bool>(panel); }
    const std::string& ScreenName() const { return screenName; }
    UiDataPanelLoadingScreen* PanelData() const { return panelData.Get(); }

    virtual void OnMainPanelLoaded(std::shared_ptr<UiManager::Panel> loaded);
    /// Shows the canvas and plays the transition in; with `Instant` it is there at once, and says so at once.
    virtual void Display(DisplayFlags flags, Callback onFullyVisible = nullptr);
    /// Plays the transition out.
    virtual void Hide(Callback onFullyHidden = nullptr);
    /// Cancels the panel's load, or closes the panel once loaded.
    void Dispose() override;

    /// Each emptied once raised.
    Event<LoadingScreen&> fullyVisibleEvent;
    Event<LoadingScreen&> fullyHiddenEvent;

private:
    void OnFullyVisible();
    void OnFullyHidden();
    void SetCanvasHidden(bool hidden);
    bool Has(DisplayFlags flag) const;

    Ref<UiManager> uiManager;
    DisplayFlags displayFlags = DisplayFlags::None;
    std::shared_ptr<UiManager::Panel> panel;
    std::shared_ptr<IAssetHandle> panelLoadHandle;
    Ref<UiDataPanelLoadingScreen> panelData;
    std::string screenName;
    bool loading = false;
    bool disposed = false;
    Connection reachedEnd, reachedStart;
};

KELVANE_FLAGS(LoadingScreen::DisplayFlags);

class LoadingScreenNotification : public BaseNotification {
public:
    explicit LoadingScreenNotification(LoadingScreen& screen) : loadingScreen(screen) {}
    LoadingScreen& loadingScreen;
};
class NotificationLoadingScreenStart final : public LoadingScreenNotification {
    using LoadingScreenNotification::LoadingScreenNotification;
};
class NotificationOnLoadingScreenFullyVisible final : public LoadingScreenNotification {
    using LoadingScreenNotification::LoadingScreenNotification;
};
class NotificationOnLoadingScreenFullyHidden final : public LoadingScreenNotification {
    using LoadingScreenNotification::LoadingScreenNotification;
};

/// Owns a default loading screen and the one shown now. A game supplies the panel name and the UI manager.
class LoadingScreenManager : public Manager {
public:
    static constexpr std::string_view logCategory = "LoadingScreen/LoadingScreenManager";
    using Callback = std::function<void(LoadingScreen*)>;

    static void Describe(TypeBuilder<LoadingScreenManager>& type) { type.Base<Manager>(); }

    /// The panel name of the default screen.
    virtual std::string LoadingScreenSceneName() const = 0;
    virtual UiManager& AcquireUiManager() = 0;

    void OnRegister() override;
    void OnShutdown() override;

    /// Makes the default screen, shown as soon as it has loaded when asked. Throws `InvalidOperationError` the second
    /// time.
    virtual void Initialise(bool displayWhenLoaded);
    bool Ready() const { return defaultScreen && defaultScreen->Ready(); }
    /// Hides the screen shown now, if any, and shows this one.
    virtual void Show(std::shared_ptr<LoadingScreen> screen, LoadingScreen::DisplayFlags flags,
                      LoadingScreen::Callback onFullyVisible = nullptr);
    virtual void Display(LoadingScreen::DisplayFlags flags, LoadingScreen::Callback onFullyVisible = nullptr);
    /// Hides the screen shown now; with none, calls back at once with none.
    virtual void Hide(Callback onFullyHidden = nullptr);
    void OnDefaultScreenLoadComplete(const std::shared_ptr<LoadingScreen>& screen, bool displayWhenLoaded);

    UiManager* GetUiManager() const { return uiManager.Get(); }
    LoadingScreen* DefaultScreen() const { return defaultScreen.get(); }
    LoadingScreen* CurrentScreen() const { return currentScreen.get(); }

private:
    std::shared_ptr<LoadingScreen> defaultScreen;
    std::shared_ptr<LoadingScreen> currentScreen;
    Ref<UiManager> uiManager;
};

}  // namespace Kelvane::Ui
