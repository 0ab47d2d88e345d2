/*
 * Fills image nodes with pictures that arrive later. A URL image goes from SetUrl through Load,
 * then to the cached file or to Download, and ShowImage turns the bytes of either into the
 * texture. The handle stands for the wait on the cache and the transfer for the download; Cancel
 * chooses what to stop by which one is set, so each is cleared when its stage ends. A referenced
 * image has a single stage, an asset load that answers through the On... callbacks. A new load,
 * Unset and shutdown all stop the load under way first.
 */
#include "ui/model/nodes/media_nodes.h"

#include <algorithm>

#include "data/assets/asset_manager.h"
#include "engine/platform/http.h"
#include "engine/render/png_file.h"
#include "foundation/io/files.h"
#include "ui/model/ui_manager.h"

namespace Kelvane::Ui {

void UiDataStorageNodeImageUrl::Describe(TypeBuilder<UiDataStorageNodeImageUrl>& type) {
    type.Base<UiDataStorageNodeRawImage>()
        .Field("imageUrl", &UiDataStorageNodeImageUrl::imageUrl)
        .Field("cacheFolder", &UiDataStorageNodeImageUrl::cacheFolder);
}

// Cancel has to run before Load: it stops whatever the handle and transfer refer to, and after
// Load that would be the new request.
void UiDataStorageNodeImageUrl::SetUrl(const std::string& url) {
    if (imageUrl.Assigned() && imageUrl.Value() == url) return;
    imageUrl.SetValue(url);
    Cancel();
    Load(url);
}

void UiDataStorageNodeImageUrl::Load(const std::string& url) {
    if (!cacheFolder.Assigned() || cacheFolder.Value().empty()) return Download(url, nullptr);
    Cache::CacheManager& cache = Require(Require(Manager()).GetCacheManager());
    const Ref<UiDataStorageNodeImageUrl> self = this;
    // The cache may grant the file before it returns.
    std::shared_ptr<IHandle> waiting =
        cache.GetPath(cacheFolder.Value(), url, [self, url](std::shared_ptr<Cache::CacheManager::IFilePath> file) {
            // The node may be gone when the cache answers. The granted file still has to be
            // disposed of, as it is on the other paths out of this callback.
            if (!self) return file->Dispose();
            self->handle = nullptr;
            // With nothing cached yet, the file is not disposed of here but handed on, so that the
            // downloaded bytes can be written to it.
            if (!file->Exists()) return self->Download(url, std::move(file));
            try {
                const std::vector<std::uint8_t> bytes = Io::File::ReadAllBytes(file->Path());
                self->ShowImage({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
            } catch (const std::exception&) {
                // An unreadable cache file shows nothing new.
            }
            file->Dispose();
        });
    if (waiting) handle = std::move(waiting);
}

void UiDataStorageNodeImageUrl::Download(const std::string& url, std::shared_ptr<Cache::CacheManager::IFilePath> file) {
    // Shared with the callback below: the callback disposes of the file when an answer comes,
    // Cancel when the transfer is aborted.
    heldFile = file;
    HttpRequest request;
    request.url = url;
    const Ref<UiDataStorageNodeImageUrl> self = this;
    transfer = App().Service<HttpClient>().Send(std::move(request), [self, file](const HttpResponse& response) {
        if (self) return self->OnDownloaded(response, file);
        if (file) file->Dispose();
    });
}

void UiDataStorageNodeImageUrl::OnDownloaded(const HttpResponse& response,
                                             const std::shared_ptr<Cache::CacheManager::IFilePath>& file) {
    // Both fields are cleared before the image is shown, so a Cancel from here on neither aborts a
    // finished transfer nor disposes of the file a second time.
    transfer = nullptr;
    heldFile = nullptr;
    const bool shown = response.Succeeded() && ShowImage(response.body);
    if (!file) return;
    // Only bytes that were decoded and shown reach the cache. A successful response whose body is
    // an HTML page, for instance, fails in ShowImage and its file is disposed of unwritten.
    if (shown) return file->WriteAndDispose(response.body, nullptr);
    file->Dispose();
}

// Decodes into a local buffer and replaces the texture only at the end, so bytes that are no
// readable PNG return false and leave the present picture in place.
bool UiDataStorageNodeImageUrl::ShowImage(std::string_view bytes) {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    try {
        pixels = ReadPng(bytes, width, height);
    } catch (const FormatError&) {
        return false;
    }
    auto image = std::make_shared<Texture>(width, height);
    std::copy(pixels.begin(), pixels.end(), image->Pixels().begin());
    image->MarkChanged();
    texture.SetValue(std::move(image));
    return true;
}

void UiDataStorageNodeImageUrl::Cancel() {
    if (handle) {
        std::exchange(handle, nullptr)->Cancel();
        return;
    }
    if (!transfer) return;
    std::exchange(transfer, nullptr)->Abort();
    // The aborted download never answers, so the file it held is let go of here.
    if (heldFile) std::exchange(heldFile, nullptr)->Dispose();
}

// The load is stopped first; otherwise its late result could set the texture again after it was
// unset.
void UiDataStorageNodeImageUrl::Unset() {
    Cancel();
    texture.Unset();
    imageUrl.Unset();
}

void UiDataStorageNodeImageUrl::OnShutdown() {
    Cancel();
    UiDataStorageNodeRawImage::OnShutdown();
}

void UiDataStorageNodeImageReference::Describe(TypeBuilder<UiDataStorageNodeImageReference>& type) {
    type.Base<UiDataStorageNodeImage>().Field("imageReference", &UiDataStorageNodeImageReference::imageReference);
}

void UiDataStorageNodeImageReference::SetReference(const std::string& name) {
    if (imageReference.Assigned() && imageReference.Value() == name) return;
    imageReference.SetValue(name);
    CancelLoad();
    AssetManagement::AssetManager& assets = Require(Require(Manager()).GetAssetManager());
    // The loader takes this node as a shared pointer to report to, so the node must already be
    // owned by one when this runs.
    auto self = std::dynamic_pointer_cast<UiDataStorageNodeImageReference>(shared_from_this());
    handle = assets.LoadAsset<Sprite>(name, self);
}

void UiDataStorageNodeImageReference::CancelLoad() {
    if (handle) std::exchange(handle, nullptr)->Cancel();
}

void UiDataStorageNodeImageReference::OnComplete(std::shared_ptr<Sprite> loaded) {
    handle = nullptr;
    // A load that completes without a sprite counts as failed, which clears the name and the old
    // sprite too.
    if (!loaded) return OnFailed(nullptr);
    sprite.SetValue(std::move(loaded));
}

void UiDataStorageNodeImageReference::OnFailed(std::shared_ptr<IError>) {
    handle = nullptr;
    // Dropping the name as well lets SetReference try the same name again instead of returning
    // early.
    imageReference.Unset();
    sprite.Unset();
}

void UiDataStorageNodeImageReference::OnException(std::exception_ptr) {
    OnFailed(nullptr);
}

// Leaves the name and sprite alone, unlike OnFailed. SetReference has stored the new name by the
// time it cancels the old load, and unsetting it here would lose it.
void UiDataStorageNodeImageReference::OnCancel() {
    handle = nullptr;
}

void UiDataStorageNodeImageReference::Unset() {
    CancelLoad();
    sprite.Unset();
    imageReference.Unset();
}

void UiDataStorageNodeImageReference::OnShutdown() {
    CancelLoad();
    UiDataStorageNodeImage::OnShutdown();
}

void UiDataStorageNodeVideoPlayer::Describe(TypeBuilder<UiDataStorageNodeVideoPlayer>& type) {
    type.Base<UiDataStorageNode>()
        .Field("url", &UiDataStorageNodeVideoPlayer::url)
        .Field("cacheUrl", &UiDataStorageNodeVideoPlayer::cacheUrl)
        .Field("videoClip", &UiDataStorageNodeVideoPlayer::videoClip);
}

void RegisterMediaNodes() {
    Register<UiDataStorageNodeImageUrl, UiDataStorageNodeImageReference, UiDataStorageNodeVideoClipValue,
             UiDataStorageNodeVideoPlayer>();
}

}  // namespace Kelvane::Ui
