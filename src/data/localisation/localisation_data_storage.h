#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/tables/data_storage.h"

namespace Kelvane::DataManagement {

/// One key of a translation sheet with its text in every language. The key is "loc_" + the sheet + "_" + the key,
/// and it and the language ids are lower case; every row has "en-us". In a sheet, the column "key" holds the key and
/// every other column is a language:
///
///     key,en-us,fr
///     loc_game_tap_to_play,Tap to play,Touchez pour jouer
class LocalisationDataStorageNode : public DataStorageNode {
public:
    struct Localisation {
        static void Describe(TypeBuilder<Localisation>& type) {
            type.Field("language", &Localisation::language).Field("translation", &Localisation::translation);
        }
        std::string language, translation;
    };

    static void Describe(TypeBuilder<LocalisationDataStorageNode>& type);

    std::string GetDisplayName(int, const std::vector<std::shared_ptr<DataStorageNode>>&) const override { return key; }
    std::string StorageIdentifier() const override { return GetType().name; }
    /// Language id to translation, built on first use and kept. A language that comes twice throws
    /// `DuplicateKeyError`, every time: the map is kept only once it is whole.
    virtual const OrderedMap<std::string, std::string>& Map() const;

    const std::string& Key() const { return key; }
    const std::vector<Localisation>& Localisations() const { return localisationList; }

private:
    static bool ReadRow(LocalisationDataStorageNode& row, const ContentNode& node, ContentReader& reader);

    std::string key;
    std::vector<Localisation> localisationList;
    mutable std::optional<OrderedMap<std::string, std::string>> cachedMap;
};

class LocalisationDataStorageAsset : public DataStorageAsset {
public:
    static void Describe(TypeBuilder<LocalisationDataStorageAsset>& type) { type.Base<DataStorageAsset>(); }
    const TypeInfo& BaseNodeType() const override { return TypeOf<LocalisationDataStorageNode>(); }
    std::vector<std::string> NamePrefixList() const override { return {"DataStorage", "LocalisationDataStorage"}; }
};

/// A translation table: its rows by key, and a language to translate into, with its fallbacks.
class LocalisationDataStorage : public DataStorage {
public:
    static void Describe(TypeBuilder<LocalisationDataStorage>& type) {
        type.Base<DataStorage>().Field("assetHash", &LocalisationDataStorage::assetHash, NonPublic(),
                                       ReadOnlyInInspectorAttribute(false));
    }

    static constexpr std::string_view DefaultLanguage = "en-us";

    const TypeInfo& AssetType() const override { return TypeOf<LocalisationDataStorageAsset>(); }

    /// Key to (language to translation), over every sheet of the table, built on first use and kept. A key that comes
    /// twice throws `DuplicateKeyError`, every time: the map is kept only once it is whole.
    const OrderedMap<std::string, const OrderedMap<std::string, std::string>*>& Map() const;
    /// Kept in lower case.
    void SetLanguage(std::string_view languageCode);
    const std::optional<std::string>& Language() const { return language; }
    /// The translation into the language or, failing that, into the next on its chain: "pt-br", "pt", then "en-us".
    /// An unknown key comes back as it is; a known one without any of those gives "Missing: " + language + ": " + key.
    /// Throws `InvalidOperationError` before `SetLanguage`.
    std::string Translate(std::string_view key) const;
    /// The supported codes of the languages in the table.
    std::set<std::string> Localisations() const;

    /// The code cut at its last "-", or "en-us"; the default itself throws `InvalidOperationError`.
    static std::string GetFallbackLanguageCode(std::string_view languageCode);
    /// The longest supported code that the id starts with, in lower case.
    static std::optional<std::string> GetValidLocalisationCode(std::string_view languageId);

private:
    std::string assetHash;
    std::optional<std::string> language;
    mutable std::optional<OrderedMap<std::string, const OrderedMap<std::string, std::string>*>> cachedMap;
};

}  // namespace Kelvane::DataManagement
