#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/application.h"
#include "engine/scene/data_asset.h"
#include "engine/scene/routine.h"

namespace Engine {

class ContentNode;

/// One file of the content.
struct ResourceFile {
    /// The whole file; throws `IoError`.
    std::string ReadAll() const;

    std::string name;       ///< Lower case, without the extension: "ui/sprites".
    std::string extension;  ///< Lower case, with its dot.
    std::filesystem::path path;
    std::optional<std::string> bytes;  ///< In place of the path, for a file added from memory.
};

struct ResourceRequest : AsyncOperation {
    Ref<Object> asset;  ///< Once done; none when there is no such resource.
};

/// How a loaded `T` is held: data assets by `shared_ptr`, object templates and their components by `Ref`.
template <class T>
using ResourceOf = std::conditional_t<std::derived_from<T, DataAsset>, std::shared_ptr<T>, Ref<T>>;

template <class T>
ResourceOf<T> AsResource(Object* object) {
    T* typed = dynamic_cast<T*>(object);
    if constexpr (std::derived_from<T, DataAsset>) {
        return typed ? Share(*typed) : nullptr;
    } else {
        return typed;
    }
}

/// Data assets and object templates by name: a file's path inside a content folder, in any letter case and without its
/// extension, or "file#row" for a row. The same name gives the same object until it is unloaded.
class Resources {
public:
    explicit Resources(const std::vector<std::filesystem::path>& folders);
    ~Resources();

    /// None, and nothing logged, when there is no such resource of that class. Mistakes inside the file are logged. A
    /// component class gives that component of a template's root.
    template <class T>
    ResourceOf<T> Load(std::string_view name) {
        return AsResource<T>(Load(name, TypeOf<T>()));
    }
    Object* Load(std::string_view name, const TypeInfo& type);
    /// Finishes near the start of the next frame.
    std::shared_ptr<ResourceRequest> LoadAsync(std::string_view name, const TypeInfo& type);

    /// Forgets a loaded asset, so that the next load reads its file again. It lives on while others own it.
    void Unload(DataAsset& asset);
    /// Forgets the assets that nothing else owns, nor any of their rows, and that no `Ref` in content was pointed at.
    void UnloadUnused();

    /// Adds a file, named with its extension, from memory. It hides any other of that name.
    void AddFile(std::string_view fileName, std::string bytes);
    /// Adds a folder behind those already searched.
    void AddFolder(const std::filesystem::path& folder);
    /// The file of that name and extension, or null.
    const ResourceFile* FindFile(std::string_view name, std::string_view extension) const;
    /// The names of the files with that extension whose names start with `prefix`, sorted.
    std::vector<std::string> List(std::string_view prefix, std::string_view extension) const;
    /// The parsed ".yaml" file of that name, cached; null when it is absent or malformed, which is logged.
    const ContentNode* Document(std::string_view name);

private:
    friend class Application;
    friend class ContentReader;
    struct State;

    Object* LoadFile(const std::string& name, const TypeInfo& type);
    Object* LoadAsset(const std::string& name, const TypeInfo& type);
    Object* LoadTemplate(const std::string& name, const TypeInfo& type);
    /// Finds the files of the folders, once.
    void Index() const;
    /// Exempts an asset, and the file it is a row of, from `UnloadUnused`.
    void Pin(DataAsset& asset);
    /// Keeps an asset that content wrote in place of a reference outside any asset file, until the end.
    void Keep(std::shared_ptr<DataAsset> asset);
    void ReleaseAll();

    std::unique_ptr<State> state;
};

template <class T>
ResourceOf<T> LoadResource(std::string_view name) {
    return App().GetResources().Load<T>(name);
}

}  // namespace Engine
