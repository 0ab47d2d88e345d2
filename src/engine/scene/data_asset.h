#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/type_builder.h"

namespace Engine {

/// A counted object outside any scene: a mesh, a clip, a table or one of a table's rows. Made by `MakeAsset`, by
/// `Clone` or from content, and held by `shared_ptr`; where two could end up holding each other, hold a `Ref`.
class DataAsset : public Object, public std::enable_shared_from_this<DataAsset> {
public:
    DataAsset() = default;
    static void Describe(TypeBuilder<DataAsset>& type);

    /// The last part of its resource name or, for a row, its key in the file.
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    /// The assets defined in this one's file, in authored order: its `rows`, and those written in place of a reference.
    const std::vector<std::shared_ptr<DataAsset>>& Rows() const { return rows; }
    void AddRow(std::shared_ptr<DataAsset> row) { rows.push_back(std::move(row)); }
    DataAsset* FindRow(std::string_view rowName) const;
    /// What content may leave off the front of a row's class name.
    virtual std::vector<std::string> RowTypePrefixes() const { return {}; }
    /// The class that its rows derive from, among which content looks for a row's class.
    virtual const TypeInfo& RowType() const;

    /// After content or `Clone` has set the fields, of the whole file; rows come before their asset.
    virtual void OnAfterRestoring() {}
    /// Before `Clone` reads the fields.
    virtual void OnBeforeStoring() {}
    /// Once it is ready for use.
    virtual void OnEnabled() {}
    /// Once, when it is destroyed or its last owner lets go; in the latter case it can no longer be shared.
    virtual void OnDisabled() {}

private:
    friend struct AssetLifecycle;

    std::string name;
    std::vector<std::shared_ptr<DataAsset>> rows;
    bool enabled = false;
};

/// The steps of an asset's life, for loaders and factories.
struct AssetLifecycle {
    /// Takes ownership of a new asset, which is not yet enabled.
    static std::shared_ptr<DataAsset> Adopt(DataAsset* asset);
    static std::shared_ptr<DataAsset> Create(const TypeInfo& type);
    static void Enable(DataAsset& asset);
    /// Disables it and makes every `Ref` to it false.
    static void End(DataAsset& asset);
};

/// A new, enabled asset.
template <class T, class... Args>
std::shared_ptr<T> MakeAsset(Args&&... args) {
    TypeOf<T>();
    auto asset = std::static_pointer_cast<T>(AssetLifecycle::Adopt(new T(std::forward<Args>(args)...)));
    AssetLifecycle::Enable(*asset);
    return asset;
}

/// A new asset with the original's name and fields. What those refer to, and its rows, are shared.
std::shared_ptr<DataAsset> CloneAsset(DataAsset& original);

template <std::derived_from<DataAsset> T>
std::shared_ptr<T> Clone(T& original) {
    return std::static_pointer_cast<T>(CloneAsset(original));
}

/// Another owner of the asset.
template <std::derived_from<DataAsset> T>
std::shared_ptr<T> Share(T& asset) {
    return std::shared_ptr<T>(asset.shared_from_this(), &asset);
}

}  // namespace Engine
