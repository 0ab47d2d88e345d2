/*
 * Makes, enables, ends and copies data assets. A raw object from a type's factory is adopted by a
 * `shared_ptr` whose deleter runs the disable callback, so an enabled asset hears `OnDisabled`
 * whether it is ended outright or its last owner lets go. Both ways clear the same `enabled` flag
 * first, which keeps the second from repeating the call. Cloning passes through the same steps:
 * make, adopt, copy the fields, restore, enable.
 */
#include "engine/scene/data_asset.h"

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/scene/application.h"

namespace Engine {

namespace {

/// Runs one of an asset's own callbacks; what it throws is logged, since an owner letting go cannot answer for it.
template <class Callback>
void Notify(const DataAsset& asset, Callback&& callback) {
    try {
        callback();
    } catch (const std::exception& error) {
        if (Application::Current()) {
            Application::Current()->ReportException(&asset);
        } else {
            Log::Exception(error, asset.Name());
        }
    }
}

/// A new object of the class, with its address as the class itself and as a data asset.
std::pair<void*, DataAsset*> Make(const TypeInfo& type) {
    if (!type.IsA(TypeOf<DataAsset>())) throw ArgumentError(fmt::format("{} is not a data asset", type.fullName));
    if (type.isAbstract || !type.create) throw ArgumentError(fmt::format("{} cannot be made", type.fullName));
    void* address = type.create();
    // The `DataAsset` part need not lie at the object's own address, so both are given: copying
    // fields needs the first, ownership the second.
    return {address, static_cast<DataAsset*>(type.CastTo(address, TypeOf<DataAsset>()))};
}

}  // namespace

void DataAsset::Describe(TypeBuilder<DataAsset>& type) {
    type.Base<Object>();
}

const TypeInfo& DataAsset::RowType() const {
    return TypeOf<DataAsset>();
}

DataAsset* DataAsset::FindRow(std::string_view rowName) const {
    for (const auto& row : rows) {
        if (row->Name() == rowName) return row.get();
    }
    return nullptr;
}

std::shared_ptr<DataAsset> AssetLifecycle::Adopt(DataAsset* asset) {
    if (!asset) throw ArgumentNullError("asset");
    return std::shared_ptr<DataAsset>(asset, [](DataAsset* ending) {
        if (ending->enabled) {
            ending->enabled = false;
            Notify(*ending, [&] { ending->OnDisabled(); });
        }
        delete ending;
    });
}

std::shared_ptr<DataAsset> AssetLifecycle::Create(const TypeInfo& type) {
    return Adopt(Make(type).second);
}

void AssetLifecycle::Enable(DataAsset& asset) {
    if (asset.enabled || asset.IsDestroyed()) return;
    // Set before the callback, so an asset whose `OnEnabled` throws still gets its `OnDisabled`
    // later.
    asset.enabled = true;
    asset.OnEnabled();
}

void AssetLifecycle::End(DataAsset& asset) {
    if (asset.IsDestroyed()) return;
    if (std::exchange(asset.enabled, false)) Notify(asset, [&] { asset.OnDisabled(); });
    asset.MarkDestroyed();
}

std::shared_ptr<DataAsset> CloneAsset(DataAsset& original) {
    if (original.IsDestroyed()) throw NullReferenceError("The asset to clone has been destroyed");
    original.OnBeforeStoring();
    const TypeInfo& type = original.GetType();
    const auto [address, asset] = Make(type);
    // Adopted before anything is copied, so a throw further down still deletes the half-made copy.
    auto copy = AssetLifecycle::Adopt(asset);
    // The mapping hands back each object unchanged, which makes the copy refer to the same objects
    // as the original.
    CopyFields({&type, address}, Instance::Of(original), [](Object* same) { return same; });
    copy->SetName(original.Name());
    for (const auto& row : original.Rows()) copy->AddRow(row);
    copy->OnAfterRestoring();
    AssetLifecycle::Enable(*copy);
    return copy;
}

}  // namespace Engine
