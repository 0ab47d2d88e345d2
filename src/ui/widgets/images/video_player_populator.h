#pragma once

#include <memory>

#include "engine/platform/http.h"
#include "engine/video/video_player.h"
#include "ui/model/nodes/media_nodes.h"
#include "ui/widgets/base/populator.h"

namespace Kelvane::Ui {

/// Plays what its node names on a video player, whichever holder game code changed last: an address, a clip, or a
/// cache entry, which is fetched once into the cache and played from the file from then on. Each change ends a
/// download under way. Only http and https entries are fetched; ending the populator ends its download. The node
/// hears when the player is ready and when it reaches its end.
///
///     UiVideoPlayerPopulator: { videoPlayerData: panel/promotion, videoPlayer: . }
class UiVideoPlayerPopulator final : public UiPopulatorOf<UiDataStorageNodeVideoPlayer> {
public:
    static void Describe(TypeBuilder<UiVideoPlayerPopulator>& type);

    bool UseObservers() const override { return true; }
    /// The player keeps what it was authored with until a holder changes.
    void Refresh() override {}
    void AbortCache();
    bool Downloading() const { return webRequest != nullptr; }

    Ref<VideoPlayer> videoPlayer;

protected:
    bool Setup() override;
    void Shutdown() override;
    void RegisterObservers() override;
    void UnregisterObservers() override;

private:
    /// The player's own events, handed on to the node.
    void OnEndReached();
    void OnPrepareCompleted();
    void OnUrlChanged();
    void OnCacheUrlChanged();
    void OnVideoClipChanged();
    void PlayFile(const std::filesystem::path& path);

    ElementValue<StringValue> url;
    ElementValue<CacheUrlValue> cacheUrl;
    ElementValue<VideoClipValue> videoClip;
    std::shared_ptr<HttpTransfer> webRequest;
    Connection urlChanged, cacheUrlChanged, clipChanged, endReached, prepareCompleted;
};

void RegisterVideoPlayerPopulator();

}  // namespace Kelvane::Ui
