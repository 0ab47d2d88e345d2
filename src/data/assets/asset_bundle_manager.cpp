/*
 * Loads assets out of bundles that are downloaded when first needed. `LoadAsset` only queues:
 * callers for the same name share one `LoadRequest`, and `OnFrame` first lets the downloader
 * report, then moves the requests on from name to bundle, to the bundle's dependencies, to the
 * asset. `Setup` comes first and sends the manifest and then the mapping through this same path;
 * other names cannot be resolved until the mapping is in. Callbacks run inside these loops and may
 * add or remove requests and downloads, so the loops walk over copied names and look each one up
 * again.
 */
#include "data/assets/asset_bundle_manager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/files/cache_manager.h"
#include "data/helpers/application_helper.h"
#include "engine/core/text.h"
#include "engine/platform/md5.h"

namespace Kelvane::AssetManagement {

/// One asset being loaded for one or more callers.
class AssetBundleManager::LoadRequest {
public:
    /// A failed request; its `Log` writes nothing.
    class Error final : public IError {
    public:
        explicit Error(std::string message) : Message(std::move(message)) {}
        void Log() override {}
        const std::string Message;
    };

    LoadRequest(AssetBundleManager& manager, std::string assetName, const TypeInfo& type)
        : AssetName(std::move(assetName)), manager(&manager), type(&type) {}

    /// True when done; the entries have then heard their outcome.
    bool Update();
    /// Every entry hears `OnCancel`. False when it had finished.
    bool Cancel();

    const std::string AssetName;
    // Null until the bundle and its dependencies are in hand; once set, `Update` does not look for
    // it again.
    std::shared_ptr<AssetBundle> assetBundle;
    // Null until the bundle has been asked for the asset, which happens once.
    std::shared_ptr<ResourceRequest> request;
    std::vector<std::shared_ptr<LoadEntry>> loadEntryList;
    // Set before the entries are told, so that code running in a callback can see that it is too
    // late to join or cancel.
    bool finished = false;

private:
    /// Hands the entries over to the callback, each once, so that one that throws is not told twice.
    template <class Report>
    void Finish(Report report);

    AssetBundleManager* manager;
    const TypeInfo* type;
};

// The handle one caller holds. Entry and request own each other while the entry is in the list;
// `Finish` and `Cancel` break that ring by taking the entry out.
class AssetBundleManager::LoadEntry final : public IHandle, public std::enable_shared_from_this<LoadEntry> {
public:
    LoadEntry(std::shared_ptr<LoadRequest> request, Deliver deliver,
              std::shared_ptr<IAsynchronousOperationFailure> operation)
        : Request(std::move(request)), deliver(std::move(deliver)), Operation(std::move(operation)) {}

    // Withdraws this caller alone: the request and its other entries go on. A second call finds
    // the entry gone and answers false.
    bool Cancel() override {
        auto& entries = Request->loadEntryList;
        const auto found = std::find(entries.begin(), entries.end(), shared_from_this());
        if (Request->finished || found == entries.end()) return false;
        // Taken out before the callback, so that a `Cancel` from inside `OnCancel` does not tell
        // it twice.
        entries.erase(found);
        if (Operation) Operation->OnCancel();
        return true;
    }

    void OnComplete(Object* asset) {
        // `deliver` answers nothing when it has taken the asset, or the reason why it refused it,
        // which the caller then hears as a failure.
        if (std::optional<std::string> refused = deliver(asset); refused && Operation) {
            Operation->OnFailed(std::make_shared<AssetBundleManager::Error>(*refused));
        }
    }

    const std::shared_ptr<LoadRequest> Request;

private:
    Deliver deliver;

public:
    const std::shared_ptr<IAsynchronousOperationFailure> Operation;
};

template <class Report>
void AssetBundleManager::LoadRequest::Finish(Report report) {
    finished = true;
    // The list is emptied before the first report. A callback that cancels a neighbouring entry
    // therefore gets false, and that neighbour still hears its real outcome.
    std::vector<std::shared_ptr<LoadEntry>> entries = std::exchange(loadEntryList, {});
    std::exception_ptr first;
    for (const auto& entry : entries) {
        try {
            report(*entry);
        } catch (...) {
            // The first exception is kept until the rest have been told; later ones are dropped.
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

// A sequence of stages run once a frame: find the bundle's name, get the bundle, ask it for the
// asset, report. False means "again next frame", and a stage whose result is already stored is
// skipped then.
bool AssetBundleManager::LoadRequest::Update() {
    try {
        if (!assetBundle) {
            std::string bundleName;
            if (!manager->TryGetAssetBundleName(AssetName, bundleName)) {
                Finish([this](LoadEntry& entry) {
                    if (entry.Operation) {
                        entry.Operation->OnFailed(std::make_shared<Error>("No asset bundle holds: " + AssetName));
                    }
                });
                return true;
            }
            // False while the bundle or one of its dependencies is missing. The call itself starts
            // the downloads, so asking again each frame is also what retries a failed one.
            if (!manager->TryGetAssetBundle(bundleName, assetBundle)) return false;
        }
        if (!request) {
            std::string extension;
            // The manifest and the mapping are asked for without an extension: looking one up
            // needs the mapping, and would throw while that is still on its way.
            const bool mapped = AssetName != ManifestAssetName && AssetName != MappingAssetName &&
                                manager->TryGetAssetExtension(AssetName, extension);
            request = assetBundle->LoadAsync(AssetName, mapped ? extension : "", *type);
        }
        if (!request->IsDone()) return false;
        // A request that is done without an asset means that the bundle has no such file of this
        // type, which is a failure and not a reason to wait.
        Object* asset = request->asset.Get();
        if (!asset) {
            Finish([this](LoadEntry& entry) {
                if (entry.Operation) {
                    entry.Operation->OnFailed(std::make_shared<Error>("The bundle does not hold: " + AssetName));
                }
            });
        } else {
            Finish([asset](LoadEntry& entry) { entry.OnComplete(asset); });
        }
        return true;
    } catch (...) {
        // An entry's own callback threw: the others have been told; the failure goes to the frame's log.
        if (finished && loadEntryList.empty()) throw;
        if (loadEntryList.empty()) return false;
        // Reached when a stage itself threw while callers were waiting, for instance a name looked
        // up before the mapping was in. They hear the exception, and the request is done.
        const std::exception_ptr exception = std::current_exception();
        Finish([exception](LoadEntry& entry) {
            if (entry.Operation) entry.Operation->OnException(exception);
        });
        return true;
    }
}

// True tells the manager to take the request off its map; the entries have been told by then.
bool AssetBundleManager::LoadRequest::Cancel() {
    if (finished) return false;
    Finish([](LoadEntry& entry) {
        if (entry.Operation) entry.Operation->OnCancel();
    });
    return true;
}

void AssetBundleManager::OnWake() {
    Manager::OnWake();
}

void AssetBundleManager::Setup(std::string baseUrl, std::uint32_t crc) {
    Setup<DefaultDownloader>(std::move(baseUrl), crc);
}

void AssetBundleManager::Setup(std::string baseUrl, std::uint32_t crc, std::unique_ptr<IDownloader> made) {
    // The downloader doubles as the mark that the set-up has happened, so a second call is refused
    // before it changes anything.
    if (downloader) throw InvalidOperationError("Asset Bundle Manager has already been set up");
    url = std::move(baseUrl);
    manifestCrc = crc;
    downloader = std::move(made);
    auto onMapping = [this](std::shared_ptr<AssetBundleMapping> loaded) { mapping = std::move(loaded); };
    // The mapping is asked for only once the manifest is stored, because the check of the
    // mapping's bundle uses the hash that the manifest lists. Asking from inside the manifest's
    // own callback is allowed, as the two names differ.
    auto onManifest = [this, onMapping](std::shared_ptr<AssetBundleManifest> loaded) {
        manifest = std::move(loaded);
        LoadAsset<AssetBundleMapping>(
            std::string(MappingAssetName),
            std::make_shared<DefaultAsynchronousOperationOf<std::shared_ptr<AssetBundleMapping>>>(onMapping));
    };
    LoadAsset<AssetBundleManifest>(
        std::string(ManifestAssetName),
        std::make_shared<DefaultAsynchronousOperationOf<std::shared_ptr<AssetBundleManifest>>>(onManifest));
    // Nothing has been downloaded up to here; the first `OnFrame` starts the manifest's bundle.
    RegisterForUpdate(UpdateType::Frame);
}

std::string AssetBundleManager::ManifestAssetBundleName() {
    return ApplicationHelper::CurrentPlatformName();
}

void AssetBundleManager::SetDownloadErrorHandler(std::shared_ptr<IErrorHandler> handler) {
    // A handler can be replaced only by passing null first, which removes the old one.
    if (handler && errorHandler) throw InvalidOperationError("Download error handler has already been set");
    errorHandler = std::move(handler);
}

std::shared_ptr<IHandle> AssetBundleManager::LoadAsset(std::string assetName, const TypeInfo& type, Deliver deliver,
                                                       std::shared_ptr<IAsynchronousOperationFailure> failure) {
    std::shared_ptr<LoadRequest>* found = loadRequestMap.Find(assetName);
    // A name already on the map gets the existing request, so an asset wanted by three callers is
    // loaded once and delivered three times.
    std::shared_ptr<LoadRequest> request =
        found ? *found : loadRequestMap.Add(assetName, std::make_shared<LoadRequest>(*this, assetName, type));
    // A finished request is still on the map while its callbacks run. An entry added now would
    // never be told, because the list has already been handed out.
    if (request->finished) {
        throw InvalidOperationError("It's not possible to load an asset during its own operation actions");
    }
    auto entry = std::make_shared<LoadEntry>(request, std::move(deliver), std::move(failure));
    request->loadEntryList.push_back(entry);
    return entry;
}

UpdateState AssetBundleManager::OnFrame() {
    // Before the requests, so that a bundle reported now can serve them in this same frame.
    if (downloader && downloader->Ready()) downloader->Update();
    updateLoadRequestList.clear();
    for (const auto& [name, request] : loadRequestMap) updateLoadRequestList.push_back(name);
    // Names are copied because callbacks may change the map. A request added during the loop waits
    // for the next frame.
    const std::vector<std::string> names = std::exchange(updateLoadRequestList, {});
    std::exception_ptr failed;
    for (const std::string& name : names) {
        const std::shared_ptr<LoadRequest>* found = loadRequestMap.Find(name);
        if (!found) continue;
        // A copy of the pointer, which keeps the request alive if a callback clears the map in the
        // middle of `Update`.
        const std::shared_ptr<LoadRequest> request = *found;
        bool done = false;
        try {
            done = request->Update();
        } catch (...) {
            // A request that throws counts as done and is removed, and the others still get their
            // turn; the first exception goes on after the loop.
            done = true;
            if (!failed) failed = std::current_exception();
        }
        // A callback may have cleared the map and asked for the same name again. Comparing the
        // pointers keeps that new request from being removed in place of the old one.
        if (done && loadRequestMap.Find(name) && *loadRequestMap.Find(name) == request) loadRequestMap.Remove(name);
    }
    if (failed) std::rethrow_exception(failed);
    return UpdateState::Updating;
}

const AssetBundleMapping::Value* AssetBundleManager::TryGetAssetBundleMappingValue(const std::string& assetName) const {
    // Thrown instead of answering null, so that "not known yet" is not mistaken for "no such
    // asset".
    if (!Ready()) {
        throw InvalidOperationError(
            "Cannot get an asset name before the asset mapping data has been loaded. Check 'Ready' before loading "
            "assets.");
    }
    return mapping->assetBundleMapping.Find(assetName);
}

bool AssetBundleManager::ContainsAsset(const std::string& assetName) const {
    if (!Ready()) throw InvalidOperationError("AssetBundleManager is not yet ready");
    std::string bundleName;
    return TryGetAssetBundleName(assetName, bundleName);
}

bool AssetBundleManager::TryGetAssetBundleName(const std::string& assetName, std::string& bundleName) const {
    // The two fixed names are answered without the mapping, since the mapping itself is loaded
    // through here. For an unknown name `bundleName` is left as it was.
    if (assetName == ManifestAssetName) {
        bundleName = ManifestAssetBundleName();
        return true;
    }
    if (assetName == MappingAssetName) {
        bundleName = MappingAssetBundleName;
        return true;
    }
    const AssetBundleMapping::Value* value = TryGetAssetBundleMappingValue(assetName);
    if (!value) return false;
    bundleName = value->bundleName;
    return true;
}

bool AssetBundleManager::TryGetAssetExtension(const std::string& assetName, std::string& extension) const {
    const AssetBundleMapping::Value* value = TryGetAssetBundleMappingValue(assetName);
    if (!value) return false;
    extension = value->extension;
    return true;
}

std::string AssetBundleManager::GetAssetBundleHash(const std::string& bundleName) const {
    const AssetBundleManifest::Bundle* bundle = manifest ? manifest->Find(bundleName) : nullptr;
    return bundle ? bundle->hash : std::string();
}

// The asset's own bundle comes first. If it lies in A, A needs B and C, and B needs C, the answer
// is A, B, C.
std::vector<std::string> AssetBundleManager::GetAssetBundleDependencies(const std::string& assetName) const {
    if (!Ready()) throw InvalidOperationError("AssetBundleManager is not yet ready");
    std::string bundleName;
    if (!TryGetAssetBundleName(assetName, bundleName)) {
        throw InvalidOperationError("Invalid call to GetAssetBundleDependencies: Asset: " + assetName + ": not found");
    }
    std::vector<std::string> list{bundleName};
    if (bundleName == ManifestAssetBundleName()) return list;
    // Breadth first over the manifest, each bundle once, so that a cycle in a downloaded manifest ends.
    for (std::size_t next = 0; next < list.size(); ++next) {
        const AssetBundleManifest::Bundle* bundle = manifest->Find(list[next]);
        // A bundle the manifest does not list stays in the answer, but leads no further.
        if (!bundle) continue;
        for (const std::string& dependency : bundle->dependencies) {
            if (std::find(list.begin(), list.end(), dependency) == list.end()) list.push_back(dependency);
        }
    }
    return list;
}

bool AssetBundleManager::TryGetAssetBundle(const std::string& bundleName, std::shared_ptr<AssetBundle>& bundle) {
    std::vector<std::string> visited;
    return TryGetAssetBundle(bundleName, bundle, visited);
}

// Walks the dependencies depth first and answers true only when the whole tree is in hand.
// `visited` is shared by the walk: if A needs B and C, both need D, and D is missing, C skips D,
// but B has already reported it missing, so A still answers false.
bool AssetBundleManager::TryGetAssetBundle(const std::string& bundleName, std::shared_ptr<AssetBundle>& bundle,
                                           std::vector<std::string>& visited) {
    bundle = nullptr;
    // Noted before the dependencies are walked, so that a ring from A to B and back ends at A.
    visited.push_back(bundleName);
    bool dependenciesIn = true;
    if (bundleName != ManifestAssetBundleName() && manifest) {
        if (const AssetBundleManifest::Bundle* listed = manifest->Find(bundleName)) {
            for (const std::string& dependency : listed->dependencies) {
                // A bundle already on the way round a cycle counts as in hand for this walk.
                if (std::find(visited.begin(), visited.end(), dependency) != visited.end()) continue;
                std::shared_ptr<AssetBundle> ignored;
                // The call stands left of `&&` so that it runs even after another dependency was
                // found missing. Swapped round, the downloads would start one after another
                // instead of together.
                dependenciesIn = TryGetAssetBundle(dependency, ignored, visited) && dependenciesIn;
            }
        }
    }
    if (const std::shared_ptr<AssetBundle>* found = assetBundleMap.Find(bundleName)) {
        // A bundle that is in but still lacks a dependency is not handed out.
        if (dependenciesIn) bundle = *found;
        return dependenciesIn;
    }
    if (!IsAssetBundleDownloading(bundleName)) DownloadAssetBundle(bundleName);
    return false;
}

// The bundle's record in `assetBundleDownloadMap` is made before the transfer and goes away on
// success, on cancelling, or once an error has been dealt with. While it stands, a second download
// of the same bundle is refused.
void AssetBundleManager::DownloadAssetBundle(const std::string& bundleName) {
    if (IsAssetBundleDownloading(bundleName)) {
        throw InvalidOperationError("Asset bundle: " + bundleName + ": is already being downloaded");
    }
    auto operation = std::make_shared<DefaultAsynchronousOperationOf<std::shared_ptr<AssetBundle>>>(
        [this, bundleName](std::shared_ptr<AssetBundle> bundle) {
            assetBundleMap.Set(bundleName, std::move(bundle));
            assetBundleDownloadMap.Remove(bundleName);
        });
    operation->failedAction.Add([this, bundleName](std::shared_ptr<IError> error) {
        if (error) error->Log();
        OnDownloadError(bundleName);
    });
    operation->exceptionAction.Add([this, bundleName](std::exception_ptr) { OnDownloadError(bundleName); });
    operation->cancelAction.Add([this, bundleName] {
        OnAssetBundleDownloadCancelled(bundleName);
        assetBundleDownloadMap.Remove(bundleName);
    });
    // Recorded before it starts, since a download may report before it returns.
    assetBundleDownloadMap.Add(bundleName, nullptr);
    std::shared_ptr<IHandle> handle;
    try {
        // The manifest's bundle cannot be checked by a hash out of the manifest, so it goes by the
        // CRC given to `Setup`; the others go by their listed hash.
        handle = bundleName == ManifestAssetBundleName()
                     ? downloader->Download(url, bundleName, manifestCrc, operation)
                     : downloader->Download(url, bundleName, GetAssetBundleHash(bundleName), operation);
    } catch (...) {
        // Without this the record would stay with no transfer behind it, and the bundle could not
        // be tried again.
        assetBundleDownloadMap.Remove(bundleName);
        throw;
    }
    // The record is gone if the download reported before it returned; the handle is then dropped.
    if (std::shared_ptr<IHandle>* record = assetBundleDownloadMap.Find(bundleName)) *record = std::move(handle);
}

// Decides when the bundle may be tried again. Without a handler the record goes at once, and a
// request still waiting starts the download anew on its next `Update`. With one, the record stays
// until the handler runs the action it is given, which leaves it time to ask the player first.
void AssetBundleManager::OnDownloadError(const std::string& bundleName) {
    if (!errorHandler) {
        assetBundleDownloadMap.Remove(bundleName);
        return;
    }
    NotificationDownloadOfAssetBundlesFailed notification;
    TriggerNotification(notification);
    errorHandler->OnError(*this, "Download of asset bundle failed: " + bundleName,
                          [this, bundleName] { assetBundleDownloadMap.Remove(bundleName); });
}

void AssetBundleManager::OnAssetBundleDownloadCancelled(const std::string& bundleName) {
    // Copied because cancelling a request runs callers' code, which may change the map.
    std::vector<std::string> names;
    for (const auto& [name, request] : loadRequestMap) names.push_back(name);
    for (const std::string& name : names) {
        const std::shared_ptr<LoadRequest>* found = loadRequestMap.Find(name);
        if (!found) continue;
        std::vector<std::string> dependencies;
        try {
            dependencies = GetAssetBundleDependencies(name);
        } catch (const InvalidOperationError&) {
            // Before the mapping is in, only the two fixed names have bundles.
            std::string own;
            if (TryGetAssetBundleName(name, own)) dependencies.push_back(own);
        }
        if (std::find(dependencies.begin(), dependencies.end(), bundleName) == dependencies.end()) continue;
        const std::shared_ptr<LoadRequest> request = *found;
        if (request->Cancel()) loadRequestMap.Remove(name);
        return;
    }
}

void AssetBundleManager::CancelRequests() {
    std::vector<std::shared_ptr<LoadRequest>> requests;
    for (const auto& [name, request] : loadRequestMap) requests.push_back(request);
    // Cleared before the callers are told, so that one who asks for the same asset again from
    // `OnCancel` gets a new request and not the one being cancelled.
    loadRequestMap.Clear();
    for (const auto& request : requests) request->Cancel();
}

void AssetBundleManager::CancelDownloads() {
    std::vector<std::shared_ptr<IHandle>> handles;
    // Copied because cancelling a download removes its record from this map.
    for (const auto& [name, handle] : assetBundleDownloadMap) handles.push_back(handle);
    for (const auto& handle : handles) {
        // Null for a record whose download has not handed back its handle yet.
        if (handle) handle->Cancel();
    }
}

void AssetBundleManager::OnShutdown() {
    // Requests go before downloads: a cancelled download looks for requests that depend on it, and
    // finds none of these left. The bundles are unloaded last, when nothing queued here can ask
    // them any more.
    CancelRequests();
    CancelDownloads();
    for (auto& [name, bundle] : assetBundleMap) bundle->Unload();
    Manager::OnShutdown();
}

/// One URL on its way.
class AssetBundleManager::DefaultDownloader::Entry final : public IHandle {
public:
    bool Cancel() override {
        // Being on the map is what makes an entry cancellable. `Update` takes it off before
        // reporting, so an outcome and a cancel cannot both be heard.
        if (!downloader->downloadMap.Contains(url)) return false;
        downloader->downloadMap.Remove(url);
        if (transfer) transfer->Abort();
        if (operation) operation->OnCancel();
        return true;
    }

    DefaultDownloader* downloader = nullptr;
    std::string url;
    Operation operation;
    // Null when the bundle came out of the cache and nothing was sent.
    std::shared_ptr<HttpTransfer> transfer;
    /// Once finished: the bundle, or why there is none.
    std::shared_ptr<AssetBundle> bundle;
    std::string error;
    // Set by a cache hit or by the end of the transfer; `Update` passes over the entry until then.
    bool finished = false;
};

namespace {

// Nothing means that the file could not be opened or read; an empty file gives an empty text.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (file.bad()) return std::nullopt;
    return std::move(bytes).str();
}

/// The bundle in the file when it passes the check, else why not.
std::shared_ptr<AssetBundle> ReadChecked(const std::filesystem::path& path,
                                         const std::function<bool(std::string_view)>& check, std::string& error) {
    const std::optional<std::string> bytes = ReadFile(path);
    if (!bytes) {
        error = "Cannot read " + path.string();
        return nullptr;
    }
    // The check covers the whole file before any of it is parsed, so a truncated download is
    // reported as a mismatch and not as a format error.
    if (!check(*bytes)) {
        error = "The asset bundle does not match its check sum";
        return nullptr;
    }
    try {
        return AssetBundle::Parse(*bytes);
    } catch (const FormatError& damaged) {
        error = damaged.what();
        return nullptr;
    }
}

}  // namespace

std::shared_ptr<IHandle> AssetBundleManager::DefaultDownloader::Download(const std::string& baseUrl,
                                                                         const std::string& assetBundleName,
                                                                         const std::string& hash, Operation operation) {
    // Lower case for the comparison and for the cache's file name, so a hash written in capitals
    // finds the same file.
    std::string expected = ToLowerAscii(hash);
    return Start(
        baseUrl, assetBundleName, [expected](std::string_view bytes) { return Md5Hex(bytes) == expected; }, expected,
        std::move(operation));
}

std::shared_ptr<IHandle> AssetBundleManager::DefaultDownloader::Download(const std::string& baseUrl,
                                                                         const std::string& assetBundleName,
                                                                         std::uint32_t crc, Operation operation) {
    return Start(
        baseUrl, assetBundleName, [crc](std::string_view bytes) { return Crc32(bytes) == crc; },
        "crc" + std::to_string(crc), std::move(operation));
}

// Answers from the cache or starts a transfer. Either way the operation hears nothing from here:
// the entry is marked finished, and the next `Update` reports it, so callers see the same order of
// events for both.
std::shared_ptr<IHandle> AssetBundleManager::DefaultDownloader::Start(const std::string& baseUrl,
                                                                      const std::string& assetBundleName,
                                                                      std::function<bool(std::string_view)> check,
                                                                      const std::string& version, Operation operation) {
    if (!IsSafeBundleName(assetBundleName)) throw ArgumentError("Not a bundle name: '" + assetBundleName + "'");
    const std::string address = baseUrl + "/" + assetBundleName;
    if (downloadMap.Contains(address)) throw InvalidOperationError("Already downloading from: " + address);
    auto entry = std::make_shared<Entry>();
    entry->downloader = this;
    entry->url = address;
    entry->operation = std::move(operation);
    downloadMap.Add(address, entry);

    // Named by the URL and the expected check, so that a new version of a bundle never reads an old file.
    const std::filesystem::path path =
        Cache::CacheManager::GetPath(CacheFolder, address + "#" + version, "bundle").PathString();
    std::error_code missing;
    if (std::filesystem::is_regular_file(path, missing)) {
        // A cached file is checked again on each use, since it may have changed on disk. One that
        // fails is deleted and downloaded afresh, and its error is cleared because it is not the
        // outcome of this download.
        entry->bundle = ReadChecked(path, check, entry->error);
        if (entry->bundle) {
            entry->finished = true;
            return entry;
        }
        std::filesystem::remove(path, missing);
        entry->error.clear();
    }
    // The transfer writes to a neighbouring `.part` file, which takes the real name only after the
    // check. A run that breaks off midway so leaves nothing that looks like a finished bundle.
    std::filesystem::path part = path;
    part += ".part";
    // The entry owns the transfer, so a callback that owned the entry could close a ring. After a
    // cancel the entry may be gone, and the callback then does nothing.
    std::weak_ptr<Entry> weak = entry;
    entry->transfer = App().Service<HttpClient>().Send(
        {.url = address, .file = part}, [weak, path, part, check](const HttpResponse& response) {
            const std::shared_ptr<Entry> entry = weak.lock();
            if (!entry) return;
            entry->finished = true;
            std::error_code ignored;
            if (!response.Succeeded()) {
                entry->error =
                    response.error.empty() ? "HTTP status " + std::to_string(response.status) : response.error;
                std::filesystem::remove(part, ignored);
                return;
            }
            entry->bundle = ReadChecked(part, check, entry->error);
            if (!entry->bundle) {
                std::filesystem::remove(part, ignored);
                return;
            }
            // A failed rename is ignored: the bundle is already in memory, and the cost is another
            // download next time.
            std::filesystem::rename(part, path, ignored);
        });
    return entry;
}

void AssetBundleManager::DefaultDownloader::Update() {
    updateList.clear();
    for (const auto& [address, entry] : downloadMap) updateList.push_back(address);
    // Copied, since the operations below may start or cancel downloads.
    const std::vector<std::string> addresses = std::exchange(updateList, {});
    for (const std::string& address : addresses) {
        const std::shared_ptr<Entry>* found = downloadMap.Find(address);
        if (!found || !(*found)->finished) continue;
        const std::shared_ptr<Entry> entry = *found;
        // Removed before the operation is told, because `Start` refuses an address still on the
        // map; a callback may thus begin the same download again.
        downloadMap.Remove(address);
        if (!entry->operation) continue;
        if (entry->bundle) {
            entry->operation->OnComplete(entry->bundle);
        } else {
            entry->operation->OnFailed(
                std::make_shared<EntryError>("Download of " + address + " failed: " + entry->error));
        }
    }
}

}  // namespace Kelvane::AssetManagement
