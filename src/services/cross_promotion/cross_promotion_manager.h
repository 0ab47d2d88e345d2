#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/manager.h"
#include "services/startup/template_startup.h"

namespace Engine {
class HttpTransfer;
}

namespace Kelvane::Cache {
class CacheUrl;
}

namespace Kelvane::Networking {
class RestClient;
class RestManager;
class RestRequest;
}  // namespace Kelvane::Networking

namespace Template {

class TemplateExperimentManager;

/// Promotes the maker's other games with short videos. Once a day it downloads the list of videos from the server of
/// the setting "serverUrl" (none by default: the game then contacts no one), rotates through it, skipping games that
/// are installed, counts impressions and clicks and uploads them with the first click, and reports the install that
/// a promotion's deep link brought. A subclass drives the display: `GetNext`, `Show`, `Hide`, `OnSessionStart`.
/// Everything it stores between runs is read defensively: damaged stored text reads as nothing stored.
class CrossPromotionManager : public Manager {
public:
    static void Describe(TypeBuilder<CrossPromotionManager>& type) { type.Base<Manager>(); }

    /// One promoted video. An address from the server counts only when it is a web address (or, for the store
    /// link, of the store's scheme).
    struct Video {
        int CreativeId = 0;
        std::string Url, LinkUrl, ApplicationIdentifier, DestinationId;
        std::function<void()> ImpressionAction, ClickedAction;

        bool Valid() const;
    };
    using VideoPointer = std::shared_ptr<Video>;

    struct MetricsData {
        int CreativeId = 0;
        std::string DestinationId;
        int Impressions = 0, Clicks = 0;
        bool Empty() const { return Impressions == 0 && Clicks == 0; }
    };

    static constexpr std::string_view FetchDayKey = "CrossPromotionManager_FetchDay",
                                      IndexKey = "CrossPromotionManager_Index",
                                      StoredVideoListKey = "CrossPromotionManager_StoredVideoList",
                                      StoredInstallKey = "CrossPromotionManager_StoredInstall",
                                      StoredMetricsDataListKey = "CrossPromotionManager_StoredMetricsDataList";

    void OnInitialise() override;
    void OnRegister() override;
    void OnActivate(bool firstActivation) override;
    void OnDeactivate() override;
    void OnPause(bool paused) override;

    /// Real seconds since the start at which the last advert ended.
    virtual float AdvertShownTime() const = 0;
    virtual bool Enabled() const = 0;
    virtual void OnSessionStart();

    Event<const VideoPointer&> CrossPromotionIsAvailable;
    Event<const VideoPointer&> CrossPromotionHasFinished;

    const std::vector<VideoPointer>& VideoList() const { return videoList; }
    const std::vector<MetricsData>& Metrics() const { return metrics; }
    int CurrentIndex() const;
    void SetCurrentIndex(int value);
    /// Local days since 1970: the day changes at local midnight.
    static int CurrentDay();

    using DownloadAction = std::function<void(const Kelvane::Cache::CacheUrl* video)>;
    /// Brings the video's file into the download cache, once, and then gives its entry to `done`, or null when the
    /// video is not valid or could not be downloaded; a half download is removed. A file cached already is given at
    /// once. Requests for a video on its way join it. What is on its way when the manager deactivates is dropped,
    /// and `done` is not called.
    void DownloadVideo(const VideoPointer& video, DownloadAction done);
    std::size_t DownloadsInFlight() const { return downloads.size(); }

protected:
    /// The next candidate of the rotation: false, with none, when there is no list, promotion is blocked, or the
    /// entry looked at is invalid or installed; each call looks at one entry.
    bool GetNext(VideoPointer& video);
    void Show(VideoPointer video);
    void Hide();
    const VideoPointer& CurrentVideo() const { return currentVideo; }
    double DisplayTime() const { return displayTime; }
    bool Blocked() const;

private:
    Services::ITemplateStartup& Startup() const;
    std::string DeepLinkIdentifier() const;
    bool ApplicationInstalled(const VideoPointer& video);
    void OnDeepLink(const Uri& link, bool firstSession);
    void FetchVideoList();
    void PushInstall(std::string install, std::function<void()> failed);
    void PushMetrics();
    void Count(const VideoPointer& video, bool click);
    void StoreMetrics() const;

    std::vector<VideoPointer> videoList;
    std::vector<MetricsData> metrics;
    std::map<VideoPointer, bool> installedMap;
    VideoPointer currentVideo;
    double blockStartTime = 0, displayTime = 0;
    Ref<Kelvane::Networking::RestManager> restManager;
    std::shared_ptr<Kelvane::Networking::RestClient> client;
    std::shared_ptr<Kelvane::Networking::RestRequest> fetchVideoListRequest, pushInstallRequest, pushMetricsRequest;
    Connection deepLinks;

    struct Download {
        std::shared_ptr<Engine::HttpTransfer> transfer;
        std::vector<DownloadAction> waiting;
    };
    std::map<std::string, Download> downloads;
};

}  // namespace Template
