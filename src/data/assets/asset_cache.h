#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/assets/asset_manager.h"

namespace Kelvane::AssetManagement {

/// Loaded resources by name.
using AssetMap = OrderedMap<std::string, Ref<Object>>;

/// A set of resource names, loaded as one chain of handles: each load is the child of the one before, so the first
/// finalises after all, and then the caller gets one map of what arrived. A load that fails is reported as it
/// happens, and its name is missing from the map.
class AssetNameGathering : public IDebugLogType {
public:
    /// An empty name is left out.
    void Add(std::string assetName);
    bool Remove(std::string_view assetName);
    void RemoveRange(std::span<const std::string> names);
    const OrderedSet<std::string>& AssetNames() const { return assetNames; }

    /// The handle of the last load, which is the deepest. Every load's handle goes to `handles` when it is given.
    /// An empty set throws `InvalidOperationError`.
    std::shared_ptr<IAssetHandle> LoadAssets(AssetManager& assetManager,
                                             std::shared_ptr<IAsynchronousOperationOf<AssetMap>> callbacks,
                                             std::vector<std::shared_ptr<IAssetHandle>>* handles = nullptr) const;

private:
    OrderedSet<std::string> assetNames;
};

/// What a cache of loaded resources answers.
class IAssetCacheQuerying {
public:
    virtual ~IAssetCacheQuerying() = default;
    virtual bool Contains(std::string_view assetName) const = 0;
    /// None, with `Try`, for a name that is not there; `KeyNotFoundError` without. A resource of another class
    /// throws `InvalidCastError`.
    template <class T>
    T* GetAsset(std::string_view assetName) const {
        return Cast<T>(Find(assetName, true));
    }
    template <class T>
    T* TryGetAsset(std::string_view assetName) const {
        return assetName.empty() ? nullptr : Cast<T>(Find(assetName, false));
    }
    /// The component of the template of that name.
    template <class T>
    T* GetComponent(std::string_view assetName) const {
        SceneObject* object = GetAsset<SceneObject>(assetName);
        return object ? object->GetComponent<T>() : nullptr;
    }
    template <class T>
    T* TryGetComponent(std::string_view assetName) const {
        SceneObject* object = TryGetAsset<SceneObject>(assetName);
        return object ? object->GetComponent<T>() : nullptr;
    }

protected:
    /// The stored object, or null; throws `KeyNotFoundError` for an absent name when `required`.
    virtual Object* Find(std::string_view assetName, bool required) const = 0;

private:
    template <class T>
    static T* Cast(Object* object) {
        if (!object) return nullptr;
        T* typed = dynamic_cast<T*>(object);
        if (!typed) throw InvalidCastError("Specified cast is not valid.");
        return typed;
    }
};

/// Loaded resources kept by name, as a data asset. Resetting it cancels every load it started, and none of them
/// fills it again.
class AssetCache final : public EngineDataAsset, public IAssetCacheQuerying {
public:
    static void Describe(TypeBuilder<AssetCache>& type) { type.Base<EngineDataAsset>(); }

    static std::shared_ptr<AssetCache> Create(IInitialiser& initialiser);
    void Setup(IInitialiser& initialiser);

    /// Leaves out of the gathering, which it changes, the names it holds already; loads the rest and keeps them.
    std::shared_ptr<IAssetHandle> LoadAssets(AssetNameGathering& gathering,
                                             std::shared_ptr<IAsynchronousOperationOf<AssetMap>> callbacks);
    /// A name that is there already throws `DuplicateKeyError`.
    void OnAssetsLoaded(const AssetMap& loaded);

    bool Contains(std::string_view assetName) const override { return assetsByName.Contains(assetName); }
    void Reset() override;
    void Dispose() override;

private:
    struct Load;

    Object* Find(std::string_view assetName, bool required) const override;

    Ref<AssetManager> assetManager;
    std::shared_ptr<Load> loadHandle;
    AssetMap assetsByName;
    /// Keeps the data assets among them, which a `Ref` does not.
    std::vector<std::shared_ptr<DataAsset>> owned;
};

}  // namespace Kelvane::AssetManagement
