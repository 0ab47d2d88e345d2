/*
 * Enters the data layer's types in the framework's type registry through one function,
 * `RegisterDataTypes`. The framework's own types go in first, then the managers, the storage
 * families and the asset types, and last a log category is declared. No state is kept here, so the
 * lists and their order are all there is to maintain.
 */
#include "data/register_types.h"

#include "data/assets/asset_bundle_manager.h"
#include "data/assets/asset_cache.h"
#include "data/assets/asset_manager.h"
#include "data/assets/asset_mapping.h"
#include "data/files/cache_manager.h"
#include "data/files/file_manager.h"
#include "data/files/screen_capture_manager.h"
#include "data/helpers/application_helper.h"
#include "data/inspector/inspector_attributes.h"
#include "data/localisation/localisation_data_storage.h"
#include "data/preferences/player_preferences.h"
#include "data/scenes/scene_initialiser.h"
#include "data/scenes/scene_manager.h"
#include "data/tables/base_data_manager.h"
#include "framework/logging/debug_logging.h"
#include "framework/register_types.h"

namespace Kelvane {

void RegisterDataTypes() {
    // Runs first because the types below build on framework ones: `SceneInitialiser`, for one,
    // describes itself with `Initialiser` as its base.
    Kelvane::RegisterFrameworkTypes();
    using namespace DataManagement;
    Register<SceneManager, AssetManager, SceneInitialiser, ApplicationConfiguration, Io::FileManager,
             Cache::CacheManager, ScreenCaptureManager>();
    // Each storage family goes in as node, asset and storage together. This call also brings
    // `BaseDataManager`; the next four repeat the pattern without a manager.
    Register<DataStorageNode, DataStorageAsset, DataStorage, BaseDataManager>();
    Register<ApplicationDataStorageNode, ApplicationDataStorageAsset, ApplicationDataStorage>();
    Register<ConfigurationDataStorageNode, ConfigurationDataStorageAsset, ConfigurationDataStorage>();
    Register<MetaDataStorageNode, MetaDataStorageAsset, MetaDataStorage>();
    Register<LocalisationDataStorageNode, LocalisationDataStorageAsset, LocalisationDataStorage>();
    Register<Google::GoogleSheetsDataStorageAsset, Json::DataStorageExportAsset, AssetManagement::AssetCache>();
    using Mapping = Utilities::AssetManagement::AssetMapping;
    Register<Mapping::Entry, Mapping::Parameter, Mapping::Asset, Mapping::Alias,
             Utilities::AssetManagement::AssetMappingStorage>();
    Register<AssetManagement::AssetBundleManager, AssetManagement::AssetBundleManifest,
             AssetManagement::AssetBundleManifest::Bundle, AssetManagement::AssetBundleMapping,
             AssetManagement::AssetBundleMapping::Value>();
    DebugLogging::DeclareCategory(std::string(Utilities::PlayerPreferences::LogCategory));
}

}  // namespace Kelvane
