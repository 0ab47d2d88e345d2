/*
 * Keeps a rotating list of promotion videos, counts what players see and click, and exchanges
 * lists, metrics and installs with a server. Activation creates the client, loads the stored
 * metrics and starts a session, which refreshes the list and sends what is waiting. A subclass
 * then takes a candidate from GetNext, passes it to Show and ends it with Hide; the video's own
 * actions feed Count in between. Each kind of request has one pointer that is set while it runs,
 * so a second of the same kind is not started. Lists, metrics and failed installs go through the
 * preferences, so they outlast a run.
 */
#include "services/cross_promotion/cross_promotion_manager.h"

#include <nlohmann/json.hpp>

#include "data/files/cache_manager.h"
#include "engine/core/text.h"
#include "engine/platform/http.h"
#include "engine/platform/preferences.h"
#include "engine/scene/settings.h"
#include "foundation/time/monotonic_time.h"
#include "framework/hierarchy/initialiser.h"
#include "services/experiments/template_experiment_manager.h"
#include "services/networking/rest_manager.h"

namespace Template {

namespace {

using Json = nlohmann::json;
using Kelvane::Networking::RestClient;
using Kelvane::Networking::RestResponse;

Preferences& Store() {
    return App().Service<Preferences>();
}

// Only status 200 counts; another 2xx status such as 204 is treated as a failure.
bool Succeeded(const RestResponse& response) {
    return response.Status() == RestResponse::ResponseStatus::Completed && response.StatusCodeValue() == 200;
}

// Missing or mistyped keys read as their defaults: a server or a stored text may hold anything.
std::string Text(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Fractions, strings and values outside the int range give the fallback, so 3000000000 reads as 0
// unless the caller names another one.
int Integer(const Json& object, const char* key, int fallback = 0) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) return fallback;
    const auto value = found->get<std::int64_t>();
    return value < INT32_MIN || value > INT32_MAX ? fallback : static_cast<int>(value);
}

/// A list of videos; none when the JSON is no array. A null entry stays, as an invalid one.
std::optional<std::vector<CrossPromotionManager::VideoPointer>> ReadVideos(const Json& list) {
    if (!list.is_array()) return std::nullopt;
    std::vector<CrossPromotionManager::VideoPointer> videos;
    for (const Json& entry : list) {
        if (!entry.is_object()) {
            videos.push_back(nullptr);
            continue;
        }
        auto video = std::make_shared<CrossPromotionManager::Video>();
        // The fallback is -1 because 0 is a valid creative: an entry without the key then fails
        // Valid.
        video->CreativeId = Integer(entry, "creative", -1);
        video->Url = Text(entry, "url");
        video->LinkUrl = Text(entry, "store_link");
        video->ApplicationIdentifier = Text(entry, "android_bundle_id");
        video->DestinationId = Text(entry, "to_app");
        videos.push_back(std::move(video));
    }
    return videos;
}

// Writes the keys that ReadVideos reads, so the two must change together. Null entries are written
// as null, which keeps every position in the rotation the same after a reload.
Json WriteVideos(const std::vector<CrossPromotionManager::VideoPointer>& videos) {
    Json list = Json::array();
    for (const auto& video : videos) {
        if (!video) {
            list.push_back(nullptr);
            continue;
        }
        list.push_back({{"creative", video->CreativeId},
                        {"url", video->Url},
                        {"store_link", video->LinkUrl},
                        {"android_bundle_id", video->ApplicationIdentifier},
                        {"to_app", video->DestinationId}});
    }
    return list;
}

/// The stored text as JSON, or "[]" when it is absent or damaged, so that one bad entry never stops a launch.
Json StoredList(std::string_view key) {
    // With exceptions turned off, damaged text parses to a discarded value, which is no array and
    // so becomes an empty list.
    Json parsed = Json::parse(Store().GetString(key, "[]"), nullptr, false);
    return parsed.is_array() ? parsed : Json::array();
}

// An http or https address needs a host. With `allowStore`, the scheme of the "storePageUrl"
// setting is accepted too, and that check asks for no host; if the setting is no absolute address,
// only web addresses pass.
bool IsWebAddress(std::string_view address, bool allowStore) {
    const std::optional<Uri> uri = Uri::Parse(address);
    if (!uri || !uri->IsAbsolute()) return false;
    if (uri->HasScheme("https") || uri->HasScheme("http")) return uri->HasAuthority() && !uri->Host().empty();
    if (!allowStore) return false;
    const std::optional<Uri> store = Uri::Parse(App().GetSettings().Text("storePageUrl"));
    return store && store->IsAbsolute() && uri->HasScheme(store->Scheme());
}

}  // namespace

bool CrossPromotionManager::Video::Valid() const {
    return CreativeId >= 0 && !ApplicationIdentifier.empty() && !DestinationId.empty() && IsWebAddress(Url, false) &&
           IsWebAddress(LinkUrl, true);
}

// The initialiser must also implement ITemplateStartup; otherwise this throws, and so does each
// method that needs the deep link id or the installed check.
Services::ITemplateStartup& CrossPromotionManager::Startup() const {
    auto* startup = dynamic_cast<Services::ITemplateStartup*>(GetInitialiser());
    if (!startup) throw InvalidOperationError("Cross-promotion needs the template's start-up component.");
    return *startup;
}

std::string CrossPromotionManager::DeepLinkIdentifier() const {
    return Startup().DeepLinkIdentifier();
}

void CrossPromotionManager::OnInitialise() {
    Manager::OnInitialise();
    installedMap.clear();
    // The list of an earlier run serves until a fetch replaces it, so promotion can work without a
    // connection.
    videoList = ReadVideos(StoredList(StoredVideoListKey)).value_or(std::vector<VideoPointer>());
}

void CrossPromotionManager::OnRegister() {
    Manager::OnRegister();
    restManager = &Require(GetInitialiser()).AcquireManager<Kelvane::Networking::RestManager>();
}

void CrossPromotionManager::OnActivate(bool firstActivation) {
    Manager::OnActivate(firstActivation);
    client = Require(restManager.Get())
                 .CreateClient(App().GetSettings().Text("serverUrl"),
                               Kelvane::Networking::RestManager::SubSystem::HttpBackend, true);
    metrics.clear();
    for (const Json& entry : StoredList(StoredMetricsDataListKey)) {
        if (!entry.is_object()) continue;
        metrics.push_back({Integer(entry, "creative"), Text(entry, "to_app"), Integer(entry, "impressions"),
                           Integer(entry, "clicks")});
    }
    // Needs the client and the metrics from above: it starts the requests, and PushMetrics looks
    // for clicks in the loaded entries.
    OnSessionStart();
    deepLinks = Startup().RegisterDeepLinkAction([this](const Uri& link, bool first) { OnDeepLink(link, first); });
}

void CrossPromotionManager::OnDeactivate() {
    deepLinks = {};
    // Its requests end through their cancel actions, which then find no client.
    if (std::shared_ptr<RestClient> released = std::exchange(client, nullptr)) released->Release();
    // The map is emptied before the transfers are aborted, so a response handler that still runs
    // finds no entry and returns without calling the waiting actions.
    for (auto& [url, download] : std::exchange(downloads, {})) {
        if (download.transfer) download.transfer->Abort();
        Cache::CacheUrl(url).ClearIncomplete();
    }
    Manager::OnDeactivate();
}

void CrossPromotionManager::DownloadVideo(const VideoPointer& video, DownloadAction done) {
    // Only a valid video has a web address that makes a cache entry.
    if (!video || !video->Valid()) {
        if (done) done(nullptr);
        return;
    }
    const Cache::CacheUrl cached(video->Url);
    if (cached.Complete()) {
        if (done) done(&cached);
        return;
    }
    // One transfer serves all callers for the same address; later ones only add their action to
    // the list.
    if (auto found = downloads.find(video->Url); found != downloads.end()) {
        found->second.waiting.push_back(std::move(done));
        return;
    }
    Download& download = downloads[video->Url];
    download.waiting.push_back(std::move(done));
    // Removes what an interrupted download may have left before a new one writes to the same
    // entry.
    cached.ClearIncomplete();
    Engine::HttpRequest request;
    request.url = video->Url;
    request.file = cached.DownloadPath();
    const Ref<CrossPromotionManager> self = this;
    download.transfer = App().Service<Engine::HttpClient>().Send(
        std::move(request), [self, url = video->Url](const Engine::HttpResponse& response) {
            CrossPromotionManager* manager = self.Get();
            if (!manager) return;
            const auto found = manager->downloads.find(url);
            if (found == manager->downloads.end()) return;
            // The actions are moved out and the entry erased before any action runs, so an action
            // may ask for the same video again without touching the list being walked.
            const std::vector<DownloadAction> waiting = std::move(found->second.waiting);
            manager->downloads.erase(found);
            const Cache::CacheUrl entry(url);
            // The order matters: the file is marked complete only after a successful response, and
            // then checked again. If any step fails, the partial file is removed and the actions
            // get null.
            const bool complete = response.Succeeded() && entry.MarkComplete() && entry.Complete();
            if (!complete) entry.ClearIncomplete();
            for (const DownloadAction& action : waiting) {
                if (action) action(complete ? &entry : nullptr);
            }
        });
}

void CrossPromotionManager::OnPause(bool paused) {
    Manager::OnPause(paused);
    // The player may install or remove a game while away, so the answers are asked for again after
    // a pause or a resume.
    installedMap.clear();
}

int CrossPromotionManager::CurrentIndex() const {
    return Store().GetInt(IndexKey, 0);
}

void CrossPromotionManager::SetCurrentIndex(int value) {
    Store().SetInt(IndexKey, value);
}

int CrossPromotionManager::CurrentDay() {
    return TimeHelper::LocalDay();
}

// Two waits on two clocks: epoch seconds since the session start or the last Hide, and the
// engine's real time since the last advert. With a block time of 60 and a start at 1000, the first
// wait holds until just before 1060. Either one is enough to block.
bool CrossPromotionManager::Blocked() const {
    const TemplateExperimentManager& experiments = Require(GetInitialiser()).GetManager<TemplateExperimentManager>();
    if (RealEpochSeconds() < blockStartTime + experiments.CrossPromotionBlockTime().Value()) return true;
    return App().Time().RealTime() < AdvertShownTime() + experiments.CrossPromotionAdvertBlockTime().Value();
}

void CrossPromotionManager::OnSessionStart() {
    blockStartTime = RealEpochSeconds();
    SetCurrentIndex(0);
    FetchVideoList();
    // No failure action is needed here, because the text is already stored and stays there until a
    // push succeeds.
    if (const std::string install(Store().GetString(StoredInstallKey)); !install.empty()) PushInstall(install, nullptr);
    PushMetrics();
}

bool CrossPromotionManager::GetNext(VideoPointer& video) {
    video = nullptr;
    if (videoList.empty() || Blocked()) return false;
    int index = CurrentIndex();
    // A damaged or stale index starts the rotation again.
    if (index < 0 || index >= static_cast<int>(videoList.size())) index = 0;
    // The index moves on before the entry is checked, so an invalid or installed one is passed
    // over by the next call. With three videos, index 2 stores 3, and the following call wraps to
    // 0.
    SetCurrentIndex(index + 1);
    VideoPointer candidate = videoList[static_cast<std::size_t>(index)];
    if (!candidate || !candidate->Valid() || ApplicationInstalled(candidate)) return false;
    video = std::move(candidate);
    return true;
}

// Remembers the answer for each video object, not for each game, so a newly fetched list is asked
// about afresh. The video must not be null; GetNext checks that first.
bool CrossPromotionManager::ApplicationInstalled(const VideoPointer& video) {
    if (const auto found = installedMap.find(video); found != installedMap.end()) return found->second;
    const bool installed = Startup().ApplicationInstalled(video->ApplicationIdentifier, video->DestinationId);
    installedMap.emplace(video, installed);
    return installed;
}

// Replaces the current video and moves the counting actions to it. The old video's actions are
// cleared first, so a late call through it can't count against the new one.
void CrossPromotionManager::Show(VideoPointer video) {
    if (currentVideo) currentVideo->ImpressionAction = currentVideo->ClickedAction = nullptr;
    currentVideo = std::move(video);
    if (currentVideo) {
        currentVideo->ImpressionAction = [this] {
            if (currentVideo) Count(currentVideo, false);
        };
        currentVideo->ClickedAction = [this] {
            if (!currentVideo) return;
            Count(currentVideo, true);
            // Only a click starts an upload; impressions are counted and stored until then.
            PushMetrics();
        };
    }
    displayTime = RealEpochSeconds();
    // A copy: a handler may hide the video, which replaces the current one.
    const VideoPointer shown = currentVideo;
    CrossPromotionIsAvailable(shown);
}

// Clears the current video before raising the event, so a handler already sees none, and restarts
// the block time. The event is raised with null when nothing was showing.
void CrossPromotionManager::Hide() {
    const VideoPointer ended = std::exchange(currentVideo, nullptr);
    if (ended) ended->ImpressionAction = ended->ClickedAction = nullptr;
    blockStartTime = RealEpochSeconds();
    CrossPromotionHasFinished(ended);
}

// Entries are matched by destination and creative together, so two creatives for one game are
// counted apart. The list is stored after each count, so a count does not wait for an upload to be
// kept.
void CrossPromotionManager::Count(const VideoPointer& video, bool click) {
    auto found = std::ranges::find_if(metrics, [&](const MetricsData& entry) {
        return entry.DestinationId == video->DestinationId && entry.CreativeId == video->CreativeId;
    });
    if (found == metrics.end()) found = metrics.insert(metrics.end(), {video->CreativeId, video->DestinationId, 0, 0});
    ++(click ? found->Clicks : found->Impressions);
    StoreMetrics();
}

void CrossPromotionManager::StoreMetrics() const {
    Json list = Json::array();
    for (const MetricsData& entry : metrics) {
        list.push_back({{"creative", entry.CreativeId},
                        {"to_app", entry.DestinationId},
                        {"impressions", entry.Impressions},
                        {"clicks", entry.Clicks}});
    }
    Store().SetString(StoredMetricsDataListKey, list.dump());
}

void CrossPromotionManager::FetchVideoList() {
    // Skips the fetch until the local day is later than the stored one: after a fetch on day 20000
    // the next can run on day 20001.
    if (!client || CurrentDay() <= Store().GetInt(FetchDayKey, 0) || fetchVideoListRequest) return;
    auto request = client->CreateRequest("waterfall/{id}", RestClient::RequestMethod::Get);
    request->AddUrlSegmentParameter("id", DeepLinkIdentifier());
    fetchVideoListRequest = request;
    const Ref<CrossPromotionManager> self(this);
    request->SendJson(
        [this, self](const RestResponse& response) {
            if (!self) return;
            fetchVideoListRequest = nullptr;
            // A failed or unreadable answer leaves both the list and the fetch day as they were,
            // so a later session on the same day can try again.
            if (!Succeeded(response) || !response.Data()) return;
            std::optional<std::vector<VideoPointer>> videos = ReadVideos(*response.Data());
            if (!videos) return;
            videoList = std::move(*videos);
            Store().SetString(StoredVideoListKey, WriteVideos(videoList).dump());
            Store().SetInt(FetchDayKey, CurrentDay());
        },
        [this, self] {
            if (self) fetchVideoListRequest = nullptr;
        });
}

void CrossPromotionManager::OnDeepLink(const Uri& link, bool firstSession) {
    // Only a link from the first session can tell of an install; later links are ignored.
    if (!firstSession) return;
    // The same id on every device, whatever its language.
    const std::string source = ToUpperAscii(link.Host());
    if (source.empty() || source == "SLINK") return;
    const std::vector<std::string> parts = Split(link.Path(), '/');
    if (parts.size() < 2) return;
    const std::optional<int> creative = ParseInt(parts[1]);
    if (!creative) return;
    const std::string install =
        Json{{"to_app", DeepLinkIdentifier()}, {"from_app", source}, {"creative", *creative}}.dump();
    // The text is stored only when the push fails, and OnSessionStart then sends it again.
    PushInstall(install, [install] { Store().SetString(StoredInstallKey, install); });
}

// Sends one install report at a time. Success deletes the stored text, while `failed` runs on a
// bad answer or a cancelled request.
void CrossPromotionManager::PushInstall(std::string install, std::function<void()> failed) {
    if (!client || pushInstallRequest) return;
    auto request = client->CreateRequest("v2/install", RestClient::RequestMethod::Post);
    request->AddJsonBody(std::move(install));
    request->AddQueryParameter("platform", "G");
    pushInstallRequest = request;
    const Ref<CrossPromotionManager> self(this);
    request->Send(
        [this, self, failed](const RestResponse& response) {
            if (!self) return;
            pushInstallRequest = nullptr;
            if (Succeeded(response)) {
                Store().DeleteKey(StoredInstallKey);
            } else if (failed) {
                failed();
            }
        },
        [this, self, failed] {
            if (self) pushInstallRequest = nullptr;
            // Runs even when the manager is gone, so a report cut short by a shutdown can still be
            // stored.
            if (failed) failed();
        });
}

// Uploads all entries as soon as one of them has a click, so impressions of videos without clicks
// go along with it.
void CrossPromotionManager::PushMetrics() {
    const bool hasClick = std::ranges::any_of(metrics, [](const MetricsData& entry) { return entry.Clicks > 0; });
    if (!client || !hasClick || pushMetricsRequest) return;
    // A snapshot of what is sent, since the live counts can grow while the request runs.
    const std::vector<MetricsData> copies = metrics;
    Json data = Json::array();
    for (const MetricsData& entry : copies) {
        data.push_back({{"creative", entry.CreativeId},
                        {"to_app", entry.DestinationId},
                        {"impressions", entry.Impressions},
                        {"clicks", entry.Clicks}});
    }
    auto request = client->CreateRequest("metrics", RestClient::RequestMethod::Post);
    request->AddBody(Json{{"from_app", DeepLinkIdentifier()}, {"platform", "G"}, {"data", std::move(data)}});
    pushMetricsRequest = request;
    const Ref<CrossPromotionManager> self(this);
    request->Send(
        [this, self, copies](const RestResponse& response) {
            if (!self) return;
            pushMetricsRequest = nullptr;
            if (Succeeded(response)) {
                // Takes away only what was sent. If 5 impressions and 1 click were uploaded and
                // the live entry has reached 7 and 1, then 2 and 0 remain for the next upload.
                for (const MetricsData& copy : copies) {
                    for (MetricsData& live : metrics) {
                        if (live.CreativeId != copy.CreativeId || live.DestinationId != copy.DestinationId) continue;
                        live.Impressions -= copy.Impressions;
                        live.Clicks -= copy.Clicks;
                    }
                }
                // Entries with nothing left to report are dropped, so the stored list doesn't keep
                // growing.
                std::erase_if(metrics, [](const MetricsData& entry) { return entry.Empty(); });
            }
            StoreMetrics();
        },
        [this, self] {
            if (!self) return;
            pushMetricsRequest = nullptr;
            StoreMetrics();
        });
}

}  // namespace Template
