#include "data/assets/asset_cache.h"

#include "framework/hierarchy/initialiser.h"

namespace Kelvane::AssetManagement {

void AssetNameGathering::Add(std::string assetName) {
    if (!assetName.empty()) assetNames.Add(std::move(assetName));
}

bool AssetNameGathering::Remove(std::string_view assetName) {
    return assetNames.Remove(assetName);
}

void AssetNameGathering::RemoveRange(std::span<const std::string> names) {
    for (const std::string& name : names) Remove(name);
}

std::shared_ptr<IAssetHandle> AssetNameGathering::LoadAssets(
    AssetManager& assetManager, std::shared_ptr<IAsynchronousOperationOf<AssetMap>> callbacks,
    std::vector<std::shared_ptr<IAssetHandle>>* handles) const {
    if (assetNames.empty()) throw InvalidOperationError("Must have assets in order to load them.");
    auto result = std::make_shared<AssetMap>();
    std::shared_ptr<IAssetHandle> previous;
    for (const std::string& name : assetNames) {
        auto operation = std::make_shared<DefaultAsynchronousOperationOf<Ref<Object>>>(
            [result, name](Ref<Object> loaded) { result->Set(name, loaded); });
        operation->ForwardFailures(callbacks);
        std::function<void()> finalise;
        // The first finalises last, once every other load has.
        if (!previous) finalise = [result, callbacks] { callbacks->OnComplete(*result); };
        previous = assetManager.LoadAsset<Object>(name, operation, previous, std::move(finalise));
        if (handles) handles->push_back(previous);
    }
    return previous;
}

/// One load of the cache, which can be called off as a whole.
struct AssetCache::Load {
    std::vector<std::shared_ptr<IAssetHandle>> handles;
    bool cancelled = false;
};

std::shared_ptr<AssetCache> AssetCache::Create(IInitialiser& initialiser) {
    auto cache = MakeAsset<AssetCache>();
    cache->Setup(initialiser);
    return cache;
}

void AssetCache::Setup(IInitialiser& initialiser) {
    assetManager = &initialiser.GetManager<AssetManager>();
}

std::shared_ptr<IAssetHandle> AssetCache::LoadAssets(AssetNameGathering& gathering,
                                                     std::shared_ptr<IAsynchronousOperationOf<AssetMap>> callbacks) {
    std::vector<std::string> held;
    for (const auto& [name, object] : assetsByName) held.push_back(name);
    gathering.RemoveRange(held);
    auto load = std::make_shared<Load>();
    auto operation =
        std::make_shared<DefaultAsynchronousOperationOf<AssetMap>>([this, load, callbacks](AssetMap loaded) {
            if (load->cancelled) return;
            OnAssetsLoaded(loaded);
            callbacks->OnComplete(std::move(loaded));
            if (loadHandle == load) loadHandle = nullptr;
        });
    operation->failedAction.Add([callbacks](std::shared_ptr<IError> error) { callbacks->OnFailed(std::move(error)); });
    operation->exceptionAction.Add([callbacks](std::exception_ptr exception) { callbacks->OnException(exception); });
    // Cancelling the chain cancels each of its loads: the caller hears of it once.
    operation->cancelAction.Add([load, callbacks, told = std::make_shared<bool>(false)] {
        if (std::exchange(*told, true)) return;
        callbacks->OnCancel();
    });
    std::shared_ptr<IAssetHandle> last = gathering.LoadAssets(Require(assetManager.Get()), operation, &load->handles);
    loadHandle = load;
    return last;
}

void AssetCache::OnAssetsLoaded(const AssetMap& loaded) {
    for (const auto& [name, object] : loaded) {
        assetsByName.Add(name, object);
        if (auto* asset = dynamic_cast<DataAsset*>(object.Get())) owned.push_back(Share(*asset));
    }
}

void AssetCache::Reset() {
    EngineDataAsset::Reset();
    if (std::shared_ptr<Load> load = std::exchange(loadHandle, nullptr)) {
        load->cancelled = true;
        // The deepest first, so that none is left waiting for a child that is already gone.
        for (auto handle = load->handles.rbegin(); handle != load->handles.rend(); ++handle) (*handle)->Cancel();
    }
    assetsByName.Clear();
    owned.clear();
}

void AssetCache::Dispose() {
    Reset();
    EngineDataAsset::Dispose();
}

Object* AssetCache::Find(std::string_view assetName, bool required) const {
    const Ref<Object>* found = assetsByName.Find(assetName);
    if (!found) {
        if (required) Engine::Detail::ThrowKeyNotFound(assetName);
        return nullptr;
    }
    return found->Get();
}

}  // namespace Kelvane::AssetManagement
