#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/notifications/notification.h"
#include "framework/scene_asset_interfaces.h"

// The steps of a scene's asset phase, in the order they are posted.

namespace Kelvane {

/// The prepare step agreed, and the scene's loads are about to start.
class NotificationBeforeLoadSceneAssets final : public BaseNotification {};

/// Every manager has had `OnLoadSceneAssets`. Whoever wants a load counted attaches it to the handle.
class NotificationLoadSceneAssets final : public BaseNotification {
public:
    explicit NotificationLoadSceneAssets(std::shared_ptr<IAssetHandle> parentHandle)
        : ParentHandle(std::move(parentHandle)) {}
    const std::shared_ptr<IAssetHandle> ParentHandle;
};

/// The scene's asset scene landed, and every manager has had `OnAssetSceneLoaded`.
class NotificationAssetSceneLoaded final : public BaseNotification {
public:
    explicit NotificationAssetSceneLoaded(IScene& loadedScene) : loadedScene(loadedScene) {}
    IScene& loadedScene;
};

/// The scene that had this asset scene is being replaced.
class NotificationAssetSceneUnloaded final : public BaseNotification {
public:
    explicit NotificationAssetSceneUnloaded(IScene& unloadedScene) : UnloadedScene(unloadedScene) {}
    IScene& UnloadedScene;
};

/// Every load attached to the scene's handle has finished.
class NotificationLoadSceneAssetsComplete final : public BaseNotification {};

/// The last of every phase. The previous scene is none in the first phase of the application.
class NotificationSceneTransitionComplete final : public BaseNotification {
public:
    NotificationSceneTransitionComplete(std::optional<std::string> previousScene, std::string loadedScene)
        : PreviousScene(std::move(previousScene)), LoadedScene(std::move(loadedScene)) {}
    const std::optional<std::string> PreviousScene;
    const std::string LoadedScene;
};

}  // namespace Kelvane
