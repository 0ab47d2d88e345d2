#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/resources.h"
#include "framework/engine_behaviour.h"
#include "framework/notifications/notification.h"

namespace Kelvane::AssetManagement {

/// A downloaded bundle: named files held in memory, from which assets load as they would from the content. The file
/// is "KVBUNDLE 1", a line break, then for each file its name, a tab, its length in bytes and a line break, followed by
/// the bytes themselves. Main thread only.
class AssetBundle {
public:
    /// Throws `FormatError` naming what is wrong with a damaged file.
    static std::shared_ptr<AssetBundle> Parse(std::string_view bytes);
    /// The file format, for those who make bundles.
    static std::string Write(const std::vector<std::pair<std::string, std::string>>& files);

    /// Finishes near the start of the next frame, with no asset when the bundle holds none of that name and class.
    /// With an extension, only a file with it counts.
    std::shared_ptr<ResourceRequest> LoadAsync(std::string_view name, std::string_view extension, const TypeInfo& type);
    /// Forgets the bundle's files; what was already loaded from it lives on with its owners.
    void Unload();

private:
    AssetBundle() : resources(std::vector<std::filesystem::path>{}) {}

    Resources resources;
    bool unloaded = false;
};

/// The CRC-32 of a file, as bundles of fixed name are checked by.
std::uint32_t Crc32(std::string_view bytes);
/// A bundle name that is safe as a file name and in a URL: letters, digits, "_", "-" and "." only, not "." or "..".
bool IsSafeBundleName(std::string_view name);

/// Every bundle: its MD5 in hexadecimal and the bundles it needs.
class AssetBundleManifest final : public EngineDataAsset {
public:
    struct Bundle {
        static void Describe(TypeBuilder<Bundle>& type) {
            type.Field("name", &Bundle::name).Field("hash", &Bundle::hash).Field("dependencies", &Bundle::dependencies);
        }
        std::string name, hash;
        std::vector<std::string> dependencies;
    };

    static void Describe(TypeBuilder<AssetBundleManifest>& type) {
        type.Base<EngineDataAsset>().Field("bundles", &AssetBundleManifest::bundles);
    }

    /// Null for a bundle it does not list.
    const Bundle* Find(std::string_view name) const;

    std::vector<Bundle> bundles;
};

/// Which bundle holds each asset, and the extension of its file there.
class AssetBundleMapping final : public EngineDataAsset {
public:
    struct Value {
        static void Describe(TypeBuilder<Value>& type) {
            type.Field("bundleName", &Value::bundleName).Field("extension", &Value::extension);
        }
        std::string bundleName, extension;
    };

    static void Describe(TypeBuilder<AssetBundleMapping>& type) {
        type.Base<EngineDataAsset>()
            .Field("keyList", &AssetBundleMapping::keyList)
            .Field("valueList", &AssetBundleMapping::valueList);
    }

    /// Throws `ArgumentError` for lists of unequal length, `DuplicateKeyError` for a name twice.
    void OnAfterRestoring() override;
    void OnBeforeStoring() override;

    OrderedMap<std::string, Value> assetBundleMapping;
    std::vector<std::string> keyList;
    std::vector<Value> valueList;
};

class NotificationDownloadOfAssetBundlesFailed final : public BaseNotification {};

}  // namespace Kelvane::AssetManagement

namespace Kelvane {
using AssetManagement::NotificationDownloadOfAssetBundlesFailed;
}
