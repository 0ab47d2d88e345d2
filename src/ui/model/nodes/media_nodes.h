#pragma once

#include <memory>
#include <string>

#include "data/files/cache_manager.h"
#include "engine/video/video_player.h"
#include "foundation/async/async_operation.h"
#include "ui/model/nodes/plain_nodes.h"

namespace Engine {
class HttpTransfer;
struct HttpResponse;
}  // namespace Engine

namespace Kelvane {
class IAssetHandle;
}

namespace Kelvane::Ui {

/// An image downloaded from a URL, through the cache folder `cacheFolder` names when it is assigned. Only http and
/// https are fetched, with certificates checked, redirects included; a download that fails leaves the texture as it
/// was and writes nothing to the cache.
class UiDataStorageNodeImageUrl final : public UiDataStorageNodeRawImage {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeImageUrl>& type);

    /// Loads the URL unless the holder already resolves to it; a load under way is given up first.
    void SetUrl(const std::string& url);
    /// Gives up the wait for the cache file, or else the download.
    void Cancel();
    void Unset();
    void OnShutdown() override;
    /// Whether a cache request or a download is under way.
    bool Loading() const { return handle || transfer; }

    StringValue imageUrl;
    StringValue cacheFolder;

private:
    void Load(const std::string& url);
    void Download(const std::string& url, std::shared_ptr<Cache::CacheManager::IFilePath> file);
    void OnDownloaded(const HttpResponse& response, const std::shared_ptr<Cache::CacheManager::IFilePath>& file);
    bool ShowImage(std::string_view bytes);

    std::shared_ptr<IHandle> handle;
    std::shared_ptr<HttpTransfer> transfer;
    /// The file held for the download under way, let go of however it ends.
    std::shared_ptr<Cache::CacheManager::IFilePath> heldFile;
};

/// An image whose sprite is loaded by asset name through the UI manager's asset manager.
class UiDataStorageNodeImageReference final : public UiDataStorageNodeImage,
                                              public IAsynchronousOperationOf<std::shared_ptr<Sprite>> {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeImageReference>& type);

    /// Loads the sprite of that name unless the holder already resolves to it; a load under way is cancelled first.
    void SetReference(const std::string& name);
    void Unset();
    bool Loading() const { return static_cast<bool>(handle); }

    void OnComplete(std::shared_ptr<Sprite> loaded) override;
    void OnFailed(std::shared_ptr<IError> error) override;
    void OnException(std::exception_ptr exception) override;
    void OnCancel() override;
    void OnShutdown() override;

    StringValue imageReference;

private:
    void CancelLoad();

    std::shared_ptr<IAssetHandle> handle;
};

class UiDataStorageNodeVideoClipValue final : public UiDataStorageNodeValue<std::shared_ptr<VideoClip>> {};
class VideoClipValue final : public DataValue<std::shared_ptr<VideoClip>, UiDataStorageNodeVideoClipValue> {};

/// What a video player shows: a streamed address, a clip, or a file fetched once into the cache and played from
/// there; its populator reports when it is ready and when it has played to its end.
class UiDataStorageNodeVideoPlayer final : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeVideoPlayer>& type);

    void OnVideoClipReady() { VideoClipIsReady(); }
    void OnVideoEndReached() { VideoClipHasReachedEnd(); }

    StringValue url;
    CacheUrlValue cacheUrl;
    VideoClipValue videoClip;
    Event<> VideoClipIsReady;
    Event<> VideoClipHasReachedEnd;
};

void RegisterMediaNodes();

}  // namespace Kelvane::Ui
