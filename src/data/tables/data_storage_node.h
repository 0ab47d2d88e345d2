#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/engine_behaviour.h"

namespace Kelvane::DataManagement {

class DataStorageAsset;

/// One row of a data table: a small data asset, of a class derived from this one, that belongs to one table asset.
/// Nothing writes to a row at run time.
class DataStorageNode : public EngineDataAsset {
public:
    static void Describe(TypeBuilder<DataStorageNode>& type) { type.Base<EngineDataAsset>(); }

    /// Whether the authoring tools prettify the display name.
    virtual bool NicifyDisplayName() const { return false; }
    /// The text shown for the row among `nodeList`.
    virtual std::string GetDisplayName(int index,
                                       const std::vector<std::shared_ptr<DataStorageNode>>& nodeList) const = 0;
    /// The row's key.
    virtual std::string StorageIdentifier() const = 0;
    /// Tells the table that the row was edited.
    virtual void OnEditorChange();

    /// The table the row belongs to, once it has been filed; null after it is gone.
    DataStorageAsset* Asset() const;
    void SetAsset(DataStorageAsset* owner);

    // How the authoring tools fill rows from spreadsheet sheets. Nothing reads these at run time.

    struct SourceAttribute : Marker {};
    struct SheetAttribute : SourceAttribute {
        explicit SheetAttribute(std::string name = {}) : Name(std::move(name)) {}
        std::string Name;
    };
    struct SheetConditionAttribute : SheetAttribute {
        SheetConditionAttribute(std::string name, std::string condition, std::string query)
            : SheetAttribute(std::move(name)), Condition(std::move(condition)), Query(std::move(query)) {}
        std::string Condition, Query;
    };
    struct SheetGroupAttribute : SheetAttribute {
        SheetGroupAttribute(std::string name, std::string column, std::string secondaryColumn)
            : SheetAttribute(std::move(name)), Column(std::move(column)), SecondaryColumn(std::move(secondaryColumn)) {}
        std::string Column, SecondaryColumn;
    };
    struct ColumnAttribute : SourceAttribute {
        explicit ColumnAttribute(std::string column) : Column(std::move(column)) {}
        std::string Column;
    };
    struct ColumnRangeAttribute : SourceAttribute {
        ColumnRangeAttribute(std::string startColumn, std::string endColumn = {})
            : StartColumn(std::move(startColumn)), EndColumn(std::move(endColumn)) {}
        std::string StartColumn, EndColumn;
    };
    struct ColumnNameAttribute : SourceAttribute {};
    struct ColumnValueAttribute : SourceAttribute {};
    struct SelectColumnAttribute : SourceAttribute {
        SelectColumnAttribute(std::string sheet, std::string column, std::string condition)
            : Sheet(std::move(sheet)), Column(std::move(column)), Condition(std::move(condition)) {}
        std::string Sheet, Column, Condition;
    };
    struct QueryAttribute : SelectColumnAttribute {
        using SelectColumnAttribute::SelectColumnAttribute;
    };
    struct PrefixAttribute : Marker {
        explicit PrefixAttribute(std::string prefix) : Prefix(std::move(prefix)) {}
        std::string Prefix;
    };
    struct OptionalColumnAttribute : Marker {};
    struct PreserveCaseAttribute : Marker {};
    struct SingleElementAttribute : Marker {};

private:
    Ref<DataStorageAsset> asset;
};

/// Marks the member that holds a row's identifier.
struct DataStorageNodeIdentifierAttribute : Marker {};

}  // namespace Kelvane::DataManagement
