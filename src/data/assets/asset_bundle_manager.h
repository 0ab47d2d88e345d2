#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/assets/asset_bundle.h"
#include "engine/platform/http.h"
#include "framework/logging/debug_logging.h"
#include "framework/manager.h"

namespace Kelvane::AssetManagement {

/// Downloads asset bundles from a base URL, keeps them, and loads named assets out of them. The manifest bundle (named
/// by the platform) and the mapping of asset names to bundles are loaded at set-up; once both are in, the manager is
/// `Ready` and any mapped asset can be requested. A bundle is fetched after the bundles it depends on, each checked
/// against the manifest's hash (the manifest bundle against the CRC given at set-up). All progress is made in the
/// per-frame step. Main thread only.
class AssetBundleManager final : public Manager {
public:
    static void Describe(TypeBuilder<AssetBundleManager>& type) { type.Base<Manager>(); }

    static constexpr std::string_view LogCategory = "Kelvane.AssetManagement.AssetBundleManager";
    static constexpr std::string_view ManifestAssetName = "AssetBundleManifest";
    static constexpr std::string_view MappingAssetName = "data_assetbundle_mapping";
    static constexpr std::string_view MappingAssetBundleName = "assetbundle_mapping";

    /// A failure of this manager; its `Log` writes nothing.
    class Error final : public IError {
    public:
        explicit Error(std::string message) : Message(std::move(message)) {}
        void Log() override {}
        const std::string Message;
    };

    /// Fetches bundles. The two forms check the file by the manifest's MD5 or by a CRC-32.
    class IDownloader {
    public:
        using Operation = std::shared_ptr<IAsynchronousOperationOf<std::shared_ptr<AssetBundle>>>;
        virtual ~IDownloader() = default;
        virtual bool Ready() const = 0;
        virtual std::shared_ptr<IHandle> Download(const std::string& baseUrl, const std::string& assetBundleName,
                                                  const std::string& hash, Operation operation) = 0;
        virtual std::shared_ptr<IHandle> Download(const std::string& baseUrl, const std::string& assetBundleName,
                                                  std::uint32_t crc, Operation operation) = 0;
        virtual void Update() = 0;
    };
    class DefaultDownloader;

    void OnWake() override;
    void OnShutdown() override;
    UpdateState OnFrame() override;

    /// Throws `InvalidOperationError` the second time.
    void Setup(std::string baseUrl, std::uint32_t crc);
    template <std::derived_from<IDownloader> TDownloader>
    void Setup(std::string baseUrl, std::uint32_t crc) {
        Setup(std::move(baseUrl), crc, std::make_unique<TDownloader>());
    }
    void Setup(std::string baseUrl, std::uint32_t crc, std::unique_ptr<IDownloader> downloader);

    bool Ready() const { return manifest && mapping; }
    /// The platform's name, from the application's configuration.
    static std::string ManifestAssetBundleName();
    /// Setting another while one is set throws `InvalidOperationError`; none clears it.
    void SetDownloadErrorHandler(std::shared_ptr<IErrorHandler> handler);

    /// Queues a load; the operation gets the asset as a `ResourceOf<T>`. Cancelling the handle drops only that caller.
    template <class T>
    std::shared_ptr<IHandle> LoadAsset(std::string assetName,
                                       std::shared_ptr<IAsynchronousOperationOf<ResourceOf<T>>> operation) {
        auto deliver = [operation](Object* loaded) -> std::optional<std::string> {
            ResourceOf<T> resource = AsResource<T>(loaded);
            if (!resource) return "Cannot convert the asset to " + TypeOf<T>().name;
            operation->OnComplete(std::move(resource));
            return std::nullopt;
        };
        return LoadAsset(std::move(assetName), TypeOf<T>(), std::move(deliver), std::move(operation));
    }

    /// The same for a type known at run time. `deliver` hands the asset on, or answers why it cannot, which the
    /// operation then hears as a failure.
    using Deliver = std::function<std::optional<std::string>(Object*)>;
    std::shared_ptr<IHandle> LoadAsset(std::string assetName, const TypeInfo& type, Deliver deliver,
                                       std::shared_ptr<IAsynchronousOperationFailure> failure);

    /// These three throw `InvalidOperationError` until `Ready`.
    bool ContainsAsset(const std::string& assetName) const;
    bool TryGetAssetBundleName(const std::string& assetName, std::string& bundleName) const;
    bool TryGetAssetExtension(const std::string& assetName, std::string& extension) const;
    std::string GetAssetBundleHash(const std::string& bundleName) const;
    /// The asset's bundle first, then every bundle it needs, directly or not, each once.
    std::vector<std::string> GetAssetBundleDependencies(const std::string& assetName) const;
    /// Starts the downloads of the bundle and of those it needs that are missing; true once all are in.
    bool TryGetAssetBundle(const std::string& bundleName, std::shared_ptr<AssetBundle>& bundle);
    bool IsAssetBundleDownloading(const std::string& bundleName) const {
        return assetBundleDownloadMap.Contains(bundleName);
    }

    void CancelRequests();
    void CancelDownloads();

private:
    class LoadRequest;
    class LoadEntry;

    const AssetBundleMapping::Value* TryGetAssetBundleMappingValue(const std::string& assetName) const;
    bool TryGetAssetBundle(const std::string& bundleName, std::shared_ptr<AssetBundle>& bundle,
                           std::vector<std::string>& visited);
    void DownloadAssetBundle(const std::string& bundleName);
    void OnDownloadError(const std::string& bundleName);
    void OnAssetBundleDownloadCancelled(const std::string& bundleName);

    std::string url;
    std::uint32_t manifestCrc = 0;
    std::unique_ptr<IDownloader> downloader;
    std::shared_ptr<AssetBundleManifest> manifest;
    std::shared_ptr<AssetBundleMapping> mapping;
    OrderedMap<std::string, std::shared_ptr<LoadRequest>> loadRequestMap;
    OrderedMap<std::string, std::shared_ptr<AssetBundle>> assetBundleMap;
    OrderedMap<std::string, std::shared_ptr<IHandle>> assetBundleDownloadMap;
    std::vector<std::string> updateLoadRequestList;
    std::shared_ptr<IErrorHandler> errorHandler;
};

/// Cache-or-download over the engine's HTTP client: a bundle whose checked file is in the "AssetBundles" cache
/// folder is read from there; otherwise it is fetched to a file beside it, checked, and only then put in place. A file
/// that fails its check or cannot be read as a bundle fails the download and is deleted.
class AssetBundleManager::DefaultDownloader final : public IDownloader, public IDebugLogType {
public:
    static constexpr std::string_view CacheFolder = "AssetBundles";

    class Entry;
    /// A failed download; its `Log` writes nothing.
    class EntryError final : public IError {
    public:
        explicit EntryError(std::string message) : Message(std::move(message)) {}
        void Log() override {}
        const std::string Message;
    };

    bool Ready() const override { return true; }
    std::shared_ptr<IHandle> Download(const std::string& baseUrl, const std::string& assetBundleName,
                                      const std::string& hash, Operation operation) override;
    std::shared_ptr<IHandle> Download(const std::string& baseUrl, const std::string& assetBundleName, std::uint32_t crc,
                                      Operation operation) override;
    void Update() override;

private:
    std::shared_ptr<IHandle> Start(const std::string& baseUrl, const std::string& assetBundleName,
                                   std::function<bool(std::string_view)> check, const std::string& version,
                                   Operation operation);

    OrderedMap<std::string, std::shared_ptr<Entry>> downloadMap;
    std::vector<std::string> updateList;
};

}  // namespace Kelvane::AssetManagement

namespace Kelvane {
using AssetManagement::AssetBundleManager;
}
