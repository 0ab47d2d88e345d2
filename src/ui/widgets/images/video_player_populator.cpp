/*
 * Feeds a video player from three node values: a plain address, a cache entry and a clip. Each has
 * its own observer, and each change first aborts a running download, then hands the player its new
 * source. A cache entry plays from disk when complete and is otherwise downloaded first. In the
 * other direction, the player's end and ready events are passed on to the node.
 */
#include "ui/widgets/images/video_player_populator.h"

#include "engine/scene/application.h"

namespace Kelvane::Ui {

namespace {

/// The entry of the player's own address, which is empty, or not one at all, without an absolute address.
Cache::CacheUrl OwnEntry(const std::string& address) {
    if (address.empty()) return {};
    try {
        return Cache::CacheUrl(address);
    } catch (const Error&) {
        return {};
    }
}

}  // namespace

void UiVideoPlayerPopulator::Describe(TypeBuilder<UiVideoPlayerPopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeVideoPlayer>>()
        .Field("videoPlayerData", &UiVideoPlayerPopulator::node)
        .Field("videoPlayer", &UiVideoPlayerPopulator::videoPlayer);
}

bool UiVideoPlayerPopulator::Setup() {
    UiDataStorageNodeVideoPlayer* data = node.Get();
    VideoPlayer* player = videoPlayer.Get();
    if (!data || !player) return false;
    url = {*data, data->url, player->Url()};
    cacheUrl = {*data, data->cacheUrl, OwnEntry(player->Url())};
    videoClip = {*data, data->videoClip, player->Clip()};
    // The callbacks capture `this`, so their handles are kept as members for `Shutdown` to let go
    // of.
    endReached = player->loopPointReached.Add([this] { OnEndReached(); });
    prepareCompleted = player->prepareCompleted.Add([this] { OnPrepareCompleted(); });
    return true;
}

void UiVideoPlayerPopulator::OnEndReached() {
    if (UiDataStorageNodeVideoPlayer* owner = node.Get()) owner->OnVideoEndReached();
}

void UiVideoPlayerPopulator::OnPrepareCompleted() {
    if (UiDataStorageNodeVideoPlayer* owner = node.Get()) owner->OnVideoClipReady();
}

void UiVideoPlayerPopulator::RegisterObservers() {
    urlChanged = url.Observe([this] { OnUrlChanged(); });
    cacheUrlChanged = cacheUrl.Observe([this] { OnCacheUrlChanged(); });
    clipChanged = videoClip.Observe([this] { OnVideoClipChanged(); });
}

void UiVideoPlayerPopulator::UnregisterObservers() {
    clipChanged = {};
    cacheUrlChanged = {};
    urlChanged = {};
}

void UiVideoPlayerPopulator::Shutdown() {
    endReached = {};
    prepareCompleted = {};
    // A download that nobody will play would otherwise run on.
    AbortCache();
}

void UiVideoPlayerPopulator::AbortCache() {
    if (webRequest) webRequest->Abort();
    webRequest = nullptr;
}

void UiVideoPlayerPopulator::OnUrlChanged() {
    AbortCache();
    VideoPlayer* player = videoPlayer.Get();
    if (!player) return;
    const std::string address = url.Value();
    // The clip is cleared so that the address is the only source. An empty address still replaces
    // the old one but starts nothing.
    player->SetClip(nullptr);
    player->SetUrl(address);
    if (!address.empty()) player->Play();
}

void UiVideoPlayerPopulator::OnVideoClipChanged() {
    AbortCache();
    VideoPlayer* player = videoPlayer.Get();
    if (!player) return;
    std::shared_ptr<VideoClip> clip = videoClip.Value();
    // This is noted before the move, which leaves `clip` empty.
    const bool play = clip != nullptr;
    player->SetClip(std::move(clip));
    if (play) player->Play();
}

void UiVideoPlayerPopulator::PlayFile(const std::filesystem::path& path) {
    VideoPlayer* player = videoPlayer.Get();
    if (!player) return;
    player->SetClip(nullptr);
    player->SetUrl(path.string());
    player->Play();
}

void UiVideoPlayerPopulator::OnCacheUrlChanged() {
    AbortCache();
    VideoPlayer* player = videoPlayer.Get();
    if (!player) return;
    Cache::CacheUrl entry;
    try {
        // A value that throws is logged and leaves `entry` as it was built, so it still goes
        // through the validity test below.
        entry = cacheUrl.Value();
    } catch (const Error& error) {
        Log::Warning(std::string("A video's cache entry is not usable: ") + error.what());
    }
    if (!Cache::CacheUrl::Valid(&entry)) {
        player->Stop();
        return;
    }
    // A complete entry needs no network and plays at once; the rest of the method is for an
    // incomplete one.
    if (entry.Complete()) return PlayFile(entry.Path());
    // The address comes from a server: nothing but http and https is fetched.
    const std::string address = entry.Url();
    if (!address.starts_with("http://") && !address.starts_with("https://")) {
        Log::Warning("A video is only fetched over http or https, not from " + address);
        return;
    }
    // No request is sent unless the entry could first clear its unfinished state.
    if (!entry.ClearIncomplete()) return;
    HttpRequest request;
    request.url = address;
    // The download goes to a path of its own, and `Path` is played only after `MarkComplete`
    // succeeds, so a failed transfer is not played.
    request.file = entry.DownloadPath();
    request.timeoutSeconds = 300;
    // Which download the answer belongs to; weak, since the transfer holds this callback.
    auto transfer = std::make_shared<std::weak_ptr<HttpTransfer>>();
    // The populator may be gone when the answer arrives, so the callback holds a reference it can
    // test, and its own copy of `entry`.
    Ref<UiVideoPlayerPopulator> self = this;
    webRequest =
        App().Service<HttpClient>().Send(std::move(request), [self, entry, transfer](const HttpResponse& response) {
            UiVideoPlayerPopulator* populator = self.Get();
            if (!populator) return;
            // The answer of an earlier transfer must not clear the handle of a newer one, or
            // `AbortCache` could no longer reach the download still running.
            if (populator->webRequest == transfer->lock()) populator->webRequest = nullptr;
            if (response.Succeeded() && entry.MarkComplete()) populator->PlayFile(entry.Path());
        });
    *transfer = webRequest;
}

void RegisterVideoPlayerPopulator() {
    Register<UiVideoPlayerPopulator>();
}

}  // namespace Kelvane::Ui
