#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/tables/data_storage_node.h"
#include "foundation/helpers/bit_field.h"

namespace Kelvane::DataManagement {

/// The rows of one data table, grouped under the short name of their class, in the order in which each class first
/// appears. In content, a table is an asset file whose `rows` are its rows, long ones from sheets:
///
///     !MetaDataStorageAsset
///     rows:
///       levels: !sheet { file: tables/levels, type: LevelRow }
class DataStorageAsset : public EngineDataAsset {
public:
    static void Describe(TypeBuilder<DataStorageAsset>& type) {
        type.Base<EngineDataAsset>()
            .Field("filterBitFieldMask", &DataStorageAsset::filterBitFieldMask, NonPublic())
            .Field("dataStorageTypeList", &DataStorageAsset::dataStorageTypeList, NonPublic());
    }

    using NodeList = std::vector<std::shared_ptr<DataStorageNode>>;

    /// One group of the stored form: the rows of one class.
    struct Entry {
        Entry(std::string key, NodeList value) : key(std::move(key)), value(std::move(value)) {}
        std::string key;
        NodeList value;
    };

    /// The row class of the table's kind; content takes only rows of it.
    virtual const TypeInfo& BaseNodeType() const { return TypeOf<DataStorageNode>(); }
    /// What content may leave off the front of a row's class name, tried in this order.
    virtual std::vector<std::string> NamePrefixList() const { return {"DataStorage"}; }
    const TypeInfo& RowType() const final { return BaseNodeType(); }
    std::vector<std::string> RowTypePrefixes() const final { return NamePrefixList(); }
    /// Writes the groups back to their stored form; groups without rows are dropped.
    void OnBeforeStoring() override;
    /// Files the rows by class, from the stored form or, for a table just read from content, from its rows.
    void OnAfterRestoring() override;

    /// Every row, group by group.
    NodeList DataStorage() const;
    /// Every row, each as a `T`; a row of another class throws `InvalidCastError`.
    template <class T>
    std::vector<std::shared_ptr<T>> GetDataStorageList() const {
        std::vector<std::shared_ptr<T>> rows;
        for (const std::shared_ptr<DataStorageNode>& row : DataStorage()) {
            if (!row) {
                rows.push_back(nullptr);
                continue;
            }
            auto typed = std::dynamic_pointer_cast<T>(row);
            if (!typed) throw InvalidCastError("Specified cast is not valid.");
            rows.push_back(std::move(typed));
        }
        return rows;
    }
    /// The live list of rows filed under exactly `T`'s short name (rows of derived classes have groups of their own),
    /// or an empty one.
    template <class T>
    const NodeList& GetSpecificDataStorage() const {
        return GetSpecificDataStorage(TypeOf<T>().name);
    }
    const NodeList& GetSpecificDataStorage(std::string_view shortClassName) const;

    const std::vector<std::string>& DataStorageTypes() const { return dataStorageTypeList; }
    /// The authoring tools' filter of row classes; nothing reads it at run time.
    const BitField& FilterBitFieldMask() const { return filterBitFieldMask; }
    const OrderedMap<std::string, NodeList>& NodeMap() const { return nodeMap; }

    /// Releases the rows and the asset; neither may be used afterwards. A second time throws.
    virtual void Unload();
    void OnEditorNodeChanged(DataStorageNode& node) { editorNodeChanged(node); }

    Event<DataStorageNode&> editorNodeChanged;

protected:
    /// The rows by the short name of their class, for kinds of table whose rows change at run time.
    OrderedMap<std::string, NodeList> nodeMap;

private:
    std::optional<NodeList> originalNodeAssetList;
    BitField filterBitFieldMask;
    std::vector<std::string> dataStorageTypeList;
    std::vector<Entry> mapEntryList;
};

}  // namespace Kelvane::DataManagement
