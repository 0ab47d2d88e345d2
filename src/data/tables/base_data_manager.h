#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/assets/asset_manager.h"
#include "data/localisation/localisation_data_storage.h"
#include "data/tables/data_storage.h"
#include "framework/logging/status_logging.h"

namespace Kelvane::DataManagement {

/// The base of a data manager: loads tables by cloning their templates through the asset manager, keeps them under
/// its own object by file name, finds rows of a class across the loaded tables and translates keys. A table load
/// that fails is logged; the handle it returns tells the caller. Main thread only.
class BaseDataManager : public Manager {
public:
    static void Describe(TypeBuilder<BaseDataManager>& type) { type.Base<Manager>(); }

    void OnRegister() override;
    /// Releases the meta and then the application tables and destroys their objects, then those of the two
    /// translation tables, whose assets stay.
    void OnShutdown() override;

    /// Each loads the template of that name, whose root holds the table, and files a copy of it. A file name that is
    /// filed already fails the load with `DuplicateKeyError`.
    std::shared_ptr<IAssetHandle> LoadApplicationDataStorage(std::shared_ptr<IAssetHandle> parentHandle,
                                                             std::string fileName);
    std::shared_ptr<IAssetHandle> LoadMetaDataStorage(std::shared_ptr<IAssetHandle> parentHandle, std::string fileName);
    /// A second load replaces the first.
    std::shared_ptr<IAssetHandle> LoadLocalisationStorage(std::shared_ptr<IAssetHandle> parentHandle,
                                                          std::string fileName);
    std::shared_ptr<IAssetHandle> LoadLocalLocalisationStorage(std::shared_ptr<IAssetHandle> parentHandle,
                                                               std::string fileName);

    /// A copy of the template's component `T`, through the asset manager.
    template <class T>
    std::shared_ptr<IAssetHandle> CloneAsset(std::string fileName, std::function<void(Ref<T>)> cloneCallback,
                                             std::shared_ptr<IAssetHandle> parentHandle) {
        auto operation = std::make_shared<DefaultAsynchronousOperationOf<Ref<T>>>(std::move(cloneCallback));
        operation->failedAction.Add(&BaseDataManager::LogFailure);
        return GetAssetManager().CloneAsset<T>(std::move(fileName), std::move(operation), std::move(parentHandle));
    }

    /// The rows of `T` in the first application table, in the order loaded, that has any; none throws
    /// `ArgumentError`.
    template <class T>
    std::vector<std::shared_ptr<T>> GetApplicationDataStorage() const {
        return FirstWith<T>(applicationDataByFileName, "application");
    }
    template <class T>
    std::vector<std::shared_ptr<T>> GetMetaDataStorage() const {
        return FirstWith<T>(metaDataByFileName, "meta");
    }
    template <class T>
    std::shared_ptr<T> GetSingleApplicationDataStorage() const {
        return DataStorage::ExactlyOne(GetApplicationDataStorage<T>(), TypeOf<T>().name);
    }

    /// Through the main translation table, or the local one while that is absent; with neither, throws
    /// `InvalidOperationError`.
    std::string Translate(std::string_view key) const;

    virtual void LoadRemoteData(std::function<void()> onComplete) = 0;

    AssetManager& GetAssetManager() const { return Require(assetManager.Get()); }
    DebugManager* GetDebugManager() const { return debugManager.Get(); }
    LocalisationDataStorage* GetLocalisationDataStorage() const { return localisationDataStorage.Get(); }
    LocalisationDataStorage* GetLocalLocalisationDataStorage() const { return localLocalisationDataStorage.Get(); }

private:
    template <class T, class S>
    static std::vector<std::shared_ptr<T>> FirstWith(const OrderedMap<std::string, Ref<S>>& storages,
                                                     std::string_view kind) {
        for (const auto& [fileName, storage] : storages) {
            if (!storage) continue;
            std::vector<std::shared_ptr<T>> rows = storage->template GetDataStorage<T>();
            if (!rows.empty()) return rows;
        }
        ThrowNotFound(kind, TypeOf<T>().name);
    }
    [[noreturn]] static void ThrowNotFound(std::string_view kind, std::string_view className);
    static void LogFailure(std::shared_ptr<IError> error);
    /// Files the copy, then keeps it under the manager's object.
    template <class S>
    std::shared_ptr<IAssetHandle> LoadStorage(std::shared_ptr<IAssetHandle> parentHandle, std::string fileName,
                                              std::function<void(Ref<S>)> file) {
        return CloneAsset<S>(
            std::move(fileName),
            [this, file = std::move(file)](Ref<S> storage) {
                file(storage);
                storage->GetObject().SetParent(&GetObject());
            },
            std::move(parentHandle));
    }

    Ref<AssetManager> assetManager;
    OrderedMap<std::string, Ref<ApplicationDataStorage>> applicationDataByFileName;
    OrderedMap<std::string, Ref<MetaDataStorage>> metaDataByFileName;
    Ref<LocalisationDataStorage> localisationDataStorage, localLocalisationDataStorage;
    Ref<DebugManager> debugManager;
};

}  // namespace Kelvane::DataManagement
