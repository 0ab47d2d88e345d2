#pragma once

#include <memory>
#include <vector>

#include "data/inspector/inspector_attributes.h"
#include "data/tables/data_storage_asset.h"

namespace Kelvane::DataManagement {

/// A data table in a scene: a component that refers to one table asset, and finds its rows by class.
class DataStorage : public EngineBehaviour {
public:
    static void Describe(TypeBuilder<DataStorage>& type) {
        type.Base<EngineBehaviour>().Field("asset", &DataStorage::asset, NonPublic()).Primary("asset");
    }

    /// The class of asset the storage expects, for the authoring tools.
    virtual const TypeInfo& AssetType() const { return TypeOf<DataStorageAsset>(); }

    /// Every row that is a `T`, its class or derived, group by group.
    template <class T>
    std::vector<std::shared_ptr<T>> GetDataStorage() const {
        std::vector<std::shared_ptr<T>> rows;
        for (const std::shared_ptr<DataStorageNode>& row : Require(asset).DataStorage()) {
            if (auto typed = std::dynamic_pointer_cast<T>(row)) rows.push_back(std::move(typed));
        }
        return rows;
    }
    /// The one row that is a `T`; any other count throws `InvalidOperationError`.
    template <class T>
    std::shared_ptr<T> GetSingleDataStorage() const {
        return ExactlyOne(GetDataStorage<T>(), TypeOf<T>().name);
    }
    /// Whether that is this storage's asset, which neither may have been released.
    bool IsOwner(const DataStorageAsset* checkAsset) const;
    /// Releases the asset and its rows.
    void Unload() { Require(asset).Unload(); }

    const std::shared_ptr<DataStorageAsset>& Asset() const { return asset; }
    void SetAsset(std::shared_ptr<DataStorageAsset> value) { asset = std::move(value); }

    template <class T>
    static std::shared_ptr<T> ExactlyOne(std::vector<std::shared_ptr<T>> rows, std::string_view className) {
        if (rows.size() != 1) ThrowNotOne(className, rows.size());
        return std::move(rows.front());
    }

protected:
    std::shared_ptr<DataStorageAsset> asset;

private:
    [[noreturn]] static void ThrowNotOne(std::string_view className, std::size_t count);
};

// The kinds of table: each has its own storage, asset and row base, so that each kind of data has its own tables.

class ApplicationDataStorageNode : public DataStorageNode {
public:
    static void Describe(TypeBuilder<ApplicationDataStorageNode>& type) { type.Base<DataStorageNode>(); }
    std::string StorageIdentifier() const override { return GetType().name; }
};

class ApplicationDataStorageAsset : public DataStorageAsset {
public:
    static void Describe(TypeBuilder<ApplicationDataStorageAsset>& type) { type.Base<DataStorageAsset>(); }
    const TypeInfo& BaseNodeType() const override { return TypeOf<ApplicationDataStorageNode>(); }
};

class ApplicationDataStorage : public DataStorage {
public:
    static void Describe(TypeBuilder<ApplicationDataStorage>& type) { type.Base<DataStorage>(); }
    const TypeInfo& AssetType() const override { return TypeOf<ApplicationDataStorageAsset>(); }
    ApplicationDataStorageAsset* ApplicationAsset() const {
        return dynamic_cast<ApplicationDataStorageAsset*>(Asset().get());
    }
};

class ConfigurationDataStorageNode : public DataStorageNode {
public:
    static void Describe(TypeBuilder<ConfigurationDataStorageNode>& type) { type.Base<DataStorageNode>(); }
    std::string StorageIdentifier() const override { return GetType().name; }
};

class ConfigurationDataStorageAsset : public DataStorageAsset {
public:
    static void Describe(TypeBuilder<ConfigurationDataStorageAsset>& type) { type.Base<DataStorageAsset>(); }
    const TypeInfo& BaseNodeType() const override { return TypeOf<ConfigurationDataStorageNode>(); }
    std::vector<std::string> NamePrefixList() const override { return {"DataStorage", "ConfigurationDataStorage"}; }
    template <class T>
    std::vector<std::shared_ptr<T>> GetConfigurationDataStorageList() const {
        return GetDataStorageList<T>();
    }
};

class ConfigurationDataStorage : public DataStorage {
public:
    static void Describe(TypeBuilder<ConfigurationDataStorage>& type) { type.Base<DataStorage>(); }
    const TypeInfo& AssetType() const override { return TypeOf<ConfigurationDataStorageAsset>(); }
};

class MetaDataStorageNode : public DataStorageNode {
public:
    static void Describe(TypeBuilder<MetaDataStorageNode>& type) { type.Base<DataStorageNode>(); }
    std::string StorageIdentifier() const override { return GetType().name; }
};

class MetaDataStorageAsset : public DataStorageAsset {
public:
    static void Describe(TypeBuilder<MetaDataStorageAsset>& type) { type.Base<DataStorageAsset>(); }
    const TypeInfo& BaseNodeType() const override { return TypeOf<MetaDataStorageNode>(); }
    std::vector<std::string> NamePrefixList() const override { return {"DataStorage", "MetaDataStorage"}; }
};

class MetaDataStorage : public DataStorage {
public:
    static void Describe(TypeBuilder<MetaDataStorage>& type) {
        type.Base<DataStorage>().Field("assetHash", &MetaDataStorage::assetHash, NonPublic(),
                                       ReadOnlyInInspectorAttribute(false));
    }
    const TypeInfo& AssetType() const override { return TypeOf<MetaDataStorageAsset>(); }
    /// Set by the authoring tools.
    const std::string& Hash() const { return assetHash; }

private:
    std::string assetHash;
};

}  // namespace Kelvane::DataManagement
