#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/enumeration.h"
#include "engine/core/event.h"
#include "foundation/io/paths.h"
#include "framework/engine_behaviour.h"

// Markers for the tools that show and edit content. Nothing reads them while the game runs.

namespace Kelvane {

/// Shows the field under this label.
struct LabelAttribute : Marker {
    explicit LabelAttribute(std::string overrideLabel = {}) : label(std::move(overrideLabel)) {}
    std::string label;
};

/// A text that may hold only the characters that the expression does not find.
struct IdentifierStringAttribute : LabelAttribute {
    /// Throws `std::regex_error` for an expression that does not compile.
    explicit IdentifierStringAttribute(const std::string& regex, std::string label = {});
    /// The letters, digits, hyphen, underscore, space and tilde allowed. With none allowed there is no expression:
    /// it throws `std::regex_error`.
    IdentifierStringAttribute(bool allowLetter, bool allowDigit, bool allowHyphen, bool allowUnderscore,
                              bool allowSpace, bool allowTilde, std::string label = {});
    bool IsValid(std::string_view text) const;

    std::regex Regex;
};

/// Read-only, except while the scene plays when `allowPlayingScene` is set.
struct ReadOnlyInInspectorAttribute : Marker {
    explicit ReadOnlyInInspectorAttribute(bool allowPlayingSceneEdit = false)
        : allowPlayingScene(allowPlayingSceneEdit) {}
    bool allowPlayingScene;
};

/// Greyed out while the named property holds the value, or while it does not when inverted.
struct DisabledInInspectorAttribute : Marker {
    using Value = std::variant<bool, std::int64_t, double, std::string>;
    DisabledInInspectorAttribute(std::string disablingProperty, Value disablingValue, bool conditionInverted = false)
        : property(std::move(disablingProperty)), value(std::move(disablingValue)), inverted(conditionInverted) {}
    std::string property;
    Value value;
    bool inverted;
};

/// The data asset that the field refers to is edited in place.
struct EmbeddedDataAssetAttribute : Marker {};

/// The enumeration is edited as a set of flags.
struct EnumerationFlagsAttribute : Marker {};

/// A text restricted to the names of an enumeration.
struct EnumerationStringAttribute : Marker {
    /// Throws `DuplicateKeyError` when two names are equal once lower-cased and case does not count.
    template <class E>
    static EnumerationStringAttribute Of(bool caseInsensitive = false) {
        std::vector<std::string> names;
        for (const Enumerator& enumerator : Enumerators<E>()) names.emplace_back(enumerator.name);
        return EnumerationStringAttribute(std::move(names), caseInsensitive);
    }
    EnumerationStringAttribute(std::vector<std::string> names, bool caseInsensitive);
    /// The position of the name among the enumeration's, in any letter case when case does not count.
    std::optional<int> TryGetIndex(std::string_view name) const;

    std::vector<std::string> Names;
    OrderedMap<std::string, std::int32_t> IndexMap;
    bool CaseInsensitive;
};

/// A class that wraps one field is edited as that field.
struct SingleFieldClassAttribute : Marker {
    explicit SingleFieldClassAttribute(std::string singleFieldName) : fieldName(std::move(singleFieldName)) {}
    std::string fieldName;
};

namespace Google {

/// The field holds a spreadsheet's id, or with `Gid` the id of one sheet in it.
struct GoogleSheetsUrlAttribute : Marker {
    explicit GoogleSheetsUrlAttribute(bool gid) : Gid(gid) {}
    bool Gid;
};

/// Where the tools fetch a table's rows from an online spreadsheet; it only hands the call to them.
class GoogleSheetsDataStorageAsset final : public EngineDataAsset {
public:
    static void Describe(TypeBuilder<GoogleSheetsDataStorageAsset>& type) {
        type.Base<EngineDataAsset>()
            .Field("sheetId", &GoogleSheetsDataStorageAsset::sheetId, GoogleSheetsUrlAttribute(false))
            .Field("masterSheetGid", &GoogleSheetsDataStorageAsset::masterSheetGid, GoogleSheetsUrlAttribute(true))
            .Field("busy", &GoogleSheetsDataStorageAsset::busy)
            .Field("allowFetch", &GoogleSheetsDataStorageAsset::allowFetch);
    }

    void FetchSheet(Object& editor) { FetchSheetCalled(editor); }

    std::string sheetId, masterSheetGid;
    bool busy = false, allowFetch = false;
    Event<Object&> FetchSheetCalled;
};

}  // namespace Google

namespace Json {

/// Where the tools export tables as JSON; it only hands the call to them.
class DataStorageExportAsset final : public EngineDataAsset {
public:
    static void Describe(TypeBuilder<DataStorageExportAsset>& type) {
        type.Base<EngineDataAsset>()
            .Field("tempExportPath", &DataStorageExportAsset::tempExportPath)
            .Field("indented", &DataStorageExportAsset::indented);
    }

    /// None when no path is set.
    std::optional<Io::Path::SystemPath> ExportPath() const;
    void SetExportAction(std::function<void(bool)> action) { exportAction = std::move(action); }
    /// Throws `InvalidOperationError` before `SetExportAction`.
    void Export();

    std::string tempExportPath;
    bool indented = false;

private:
    std::function<void(bool)> exportAction;
};

}  // namespace Json

namespace Configuration {

/// A value that the player or a tool may configure, under a key.
struct UserConfigurationDataAttribute : Marker {
    UserConfigurationDataAttribute(std::string key, std::int32_t displayPriority)
        : UserConfigurationDataAttribute(key, key, displayPriority) {}
    UserConfigurationDataAttribute(std::string key, std::string displayName, std::int32_t displayPriority)
        : key(std::move(key)), displayName(std::move(displayName)), displayPriority(displayPriority) {}
    std::string key, displayName;
    std::int32_t displayPriority;
};

struct UserConfigurationDataSetAttribute : Marker {
    explicit UserConfigurationDataSetAttribute(std::string dataSetName) : dataSetName(std::move(dataSetName)) {}
    std::string dataSetName;
};

}  // namespace Configuration

}  // namespace Kelvane
