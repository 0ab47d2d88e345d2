#pragma once

#include <memory>
#include <string>

#include "data/files/cache_manager.h"
#include "engine/video/video_player.h"
#include "ui/model/storage/ui_data_storage_node.h"
#include "ui/model/values/value_types.h"

namespace Kelvane::Ui {

/// A file of the downloaded-file cache, as a node holds it: its address, and the category and id it is kept under
/// (an empty category keeps it under "Internal", named by the address).
struct CacheUrlEntry {
    static void Describe(TypeBuilder<CacheUrlEntry>& type) {
        type.Field("url", &CacheUrlEntry::url)
            .Field("category", &CacheUrlEntry::category)
            .Field("id", &CacheUrlEntry::id);
    }

    /// Throws as `CacheUrl` does for a category or id that is not letters and digits, or an address not absolute.
    Cache::CacheUrl Entry() const {
        if (url.empty()) return {};
        return category.empty() ? Cache::CacheUrl(url) : Cache::CacheUrl(url, category, id);
    }

    std::string url, category, id;
    bool operator==(const CacheUrlEntry&) const = default;
};

class UiDataStorageNodeCacheUrlValue final : public UiDataStorageNodeValue<CacheUrlEntry> {};
class UiDataStorageNodeVideoClipValue final : public UiDataStorageNodeValue<std::shared_ptr<VideoClip>> {};
class CacheUrlValue final : public DataValue<CacheUrlEntry, UiDataStorageNodeCacheUrlValue> {};
class VideoClipValue final : public DataValue<std::shared_ptr<VideoClip>, UiDataStorageNodeVideoClipValue> {};

/// What a video player shows: a streamed address, a clip, or a file fetched once into the cache and played from
/// there; and the moments it is ready and reaches its end.
class UiDataStorageNodeVideoPlayer final : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeVideoPlayer>& type) {
        type.Base<UiDataStorageNode>()
            .Field("url", &UiDataStorageNodeVideoPlayer::url)
            .Field("cacheUrl", &UiDataStorageNodeVideoPlayer::cacheUrl)
            .Field("videoClip", &UiDataStorageNodeVideoPlayer::videoClip);
    }

    void OnVideoClipReady() { VideoClipIsReady(); }
    void OnVideoEndReached() { VideoClipHasReachedEnd(); }

    StringValue url;
    CacheUrlValue cacheUrl;
    VideoClipValue videoClip;
    Event<> VideoClipIsReady;
    Event<> VideoClipHasReachedEnd;
};

inline void RegisterVideoNodes() {
    Register<UiDataStorageNodeCacheUrlValue, UiDataStorageNodeVideoClipValue, UiDataStorageNodeVideoPlayer>();
}

}  // namespace Kelvane::Ui
