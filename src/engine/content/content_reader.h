#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_node.h"
#include "engine/core/colour.h"
#include "engine/core/curve.h"
#include "engine/scene/data_asset.h"

namespace Engine {

class Resources;
class SceneObject;

/// Turns the nodes of one file into values through their field tables, and resolves the references among them. A
/// class's own reader (`TypeBuilder::Reads`) uses it for the parts that have the usual form.
class ContentReader {
public:
    explicit ContentReader(Resources& resources) : resources(resources) {}

    /// Throws `ContentError` if the node as a whole does not fit; a mistake in one field of a record is logged and
    /// leaves that field as it was.
    template <class T>
    void Read(const ContentNode& node, T& value) {
        Read(node, ValueTypeOf<T>(), &value);
    }
    template <class T>
    T Read(const ContentNode& node) {
        T value{};
        Read(node, value);
        return value;
    }
    void Read(const ContentNode& node, const ValueType& type, void* value);
    void ReadRecord(const ContentNode& node, Instance record);
    /// Sets members from a map's keys, bypassing the class's own reader.
    void ReadFields(const ContentNode& map, Instance record, std::initializer_list<std::string_view> skipped = {});

    Resources& GetResources() const { return resources; }

    /// Runs one step of loading. What it throws is logged as a mistake at `node`, and loading goes on.
    static void Attempt(const ContentNode& node, FunctionRef<void()> step);
    /// The registered class below `base` that `name` stands for, which can be made. Throws `ContentError`.
    const TypeInfo& ConcreteType(const ContentNode& at, std::string_view name, const TypeInfo& base) const;

    /// Lets references name the rows of the listed assets without their file.
    void Use(const ContentNode& names);
    /// The object from which references to scene objects are looked for.
    void SetScope(SceneObject* object, std::vector<SceneObject*>* sceneRoots);
    /// Fills in an asset and its rows from its file, and enables them.
    void ReadAsset(const ContentNode& document, DataAsset& asset);
    /// An asset's document with its parameters in place and the file it starts from (`template`) laid under it.
    ContentNode ExpandAsset(const ContentNode& document);
    /// Readies the assets written in place while reading objects, once all their fields are read.
    void Finish();

private:
    struct PendingRow {
        std::shared_ptr<DataAsset> row;
        ContentNode node;
        std::string scope;
    };

    void ReadInteger(const ContentNode& node, const ValueType& type, void* value);
    void ReadOwned(const ContentNode& node, const ValueType& type, void* value);
    void ReadColour(const ContentNode& node, Colour& colour);
    void ReadCurve(const ContentNode& node, Curve& curve);
    Object* ResolveAsset(const ContentNode& node, const TypeInfo& type);
    void DeclareSheet(const ContentNode& node, const std::string& name, const std::string& scope,
                      std::vector<PendingRow>& pending);
    void DeclareInclude(const ContentNode& node, const std::string& name, std::vector<PendingRow>& pending, int depth);
    /// Notes that the file of `at` draws on another, and refuses one that draws on itself, however indirectly.
    void Enter(const ContentNode& at, const ContentNode& document, std::string_view verb);
    /// Runs `OnAfterRestoring` on what was made, then enables it; `owner` comes after its rows.
    void Ready(const ContentNode& at);
    void ReadContainer(const ContentNode& node, const ValueType& type, void* value);
    void ReadReference(const ContentNode& node, const ValueType& type, void* value);
    void ReadMember(const ContentNode& node, Instance record, const Member& member);
    std::shared_ptr<DataAsset> ReadInlineAsset(const ContentNode& node, const TypeInfo& declared);
    bool ResolveInScene(const ContentNode& node, const std::string& path, const ValueType& type, void* value) const;
    void DeclareRows(const ContentNode& rows, const std::string& scope, std::vector<PendingRow>& pending, int depth);
    void DeclareRow(ContentNode node, const std::string& name, const std::string& scope,
                    std::vector<PendingRow>& pending);

    Resources& resources;
    std::vector<std::shared_ptr<DataAsset>> used;

    SceneObject* scopeObject = nullptr;
    std::vector<SceneObject*>* scopeRoots = nullptr;

    DataAsset* owner = nullptr;  ///< The asset whose file is being read.
    std::vector<std::string> typePrefixes;
    std::string rowScope;                             ///< "shop." while reading the rows included as `shop`.
    std::string valuePath;                            ///< The row and fields that lead to the value being read.
    std::vector<std::shared_ptr<DataAsset>> created;  ///< Rows and assets written in place, not yet enabled.
    std::vector<std::string> expanding;               ///< Files that start from or include the one being read.
    const ContentNode* palette = nullptr;
};

}  // namespace Engine
