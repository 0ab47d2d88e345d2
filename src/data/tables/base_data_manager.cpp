/*
 * Looks up the managers this one depends on, files loaded tables and releases them at shutdown.
 * Each load hands `LoadStorage` a small callback that files the copy, either under its file name
 * or as one of the two translation tables; the row lookups and `Translate` then read those
 * members. Registration has to come first, since loads go through the asset manager it finds.
 * Shutdown walks the same members.
 */
#include "data/tables/base_data_manager.h"

#include "framework/hierarchy/hierarchy_helper.h"

namespace Kelvane::DataManagement {

void BaseDataManager::OnRegister() {
    Manager::OnRegister();
    Hierarchy::Initialiser& initialiser = Require(GetInitialiser());
    assetManager = &initialiser.GetManager<AssetManager>();
    debugManager = &initialiser.GetManager<DebugManager>();
}

void BaseDataManager::OnShutdown() {
    for (const auto& [fileName, storage] : metaDataByFileName) {
        if (!storage) continue;
        // The asset is reached through the storage component, so it goes before the object that
        // carries the component. `Unload` throws for an asset already unloaded, so two filed
        // tables must not share one.
        storage->Unload();
        Destroy(storage->GetObject());
    }
    for (const auto& [fileName, storage] : applicationDataByFileName) {
        if (!storage) continue;
        storage->Unload();
        Destroy(storage->GetObject());
    }
    for (const auto* translations : {&localisationDataStorage, &localLocalisationDataStorage}) {
        if (*translations) Destroy((*translations)->GetObject());
    }
    Manager::OnShutdown();
}

void BaseDataManager::LogFailure(std::shared_ptr<IError> error) {
    // The category and message come from `LogError`; an error of another kind leaves no log line
    // here.
    if (auto* logged = dynamic_cast<LogError*>(error.get())) {
        Log::Write(LogType::Error, logged->logCategory, logged->message);
    }
}

std::shared_ptr<IAssetHandle> BaseDataManager::LoadApplicationDataStorage(std::shared_ptr<IAssetHandle> parentHandle,
                                                                          std::string fileName) {
    // The name is copied, not moved: the order in which arguments are evaluated is unspecified, so
    // a move could empty it before the callback captures it.
    return LoadStorage<ApplicationDataStorage>(std::move(parentHandle), fileName, [this, fileName](auto storage) {
        applicationDataByFileName.Add(fileName, storage);
    });
}

std::shared_ptr<IAssetHandle> BaseDataManager::LoadMetaDataStorage(std::shared_ptr<IAssetHandle> parentHandle,
                                                                   std::string fileName) {
    return LoadStorage<MetaDataStorage>(std::move(parentHandle), fileName,
                                        [this, fileName](auto storage) { metaDataByFileName.Add(fileName, storage); });
}

std::shared_ptr<IAssetHandle> BaseDataManager::LoadLocalisationStorage(std::shared_ptr<IAssetHandle> parentHandle,
                                                                       std::string fileName) {
    return LoadStorage<LocalisationDataStorage>(std::move(parentHandle), std::move(fileName),
                                                [this](auto storage) { localisationDataStorage = storage; });
}

std::shared_ptr<IAssetHandle> BaseDataManager::LoadLocalLocalisationStorage(std::shared_ptr<IAssetHandle> parentHandle,
                                                                            std::string fileName) {
    return LoadStorage<LocalisationDataStorage>(std::move(parentHandle), std::move(fileName),
                                                [this](auto storage) { localLocalisationDataStorage = storage; });
}

std::string BaseDataManager::Translate(std::string_view key) const {
    // The choice is by table, not by key: while the main table is there, this method does not try
    // the local one for a key the main one lacks.
    const LocalisationDataStorage* storage =
        localisationDataStorage ? localisationDataStorage.Get() : localLocalisationDataStorage.Get();
    if (!storage) throw InvalidOperationError("No translations have been loaded to translate " + std::string(key));
    return storage->Translate(key);
}

void BaseDataManager::ThrowNotFound(std::string_view kind, std::string_view className) {
    throw ArgumentError(fmt::format("The data type you are looking for was not found in any of the {} data sheets: {}",
                                    kind, className));
}

}  // namespace Kelvane::DataManagement
