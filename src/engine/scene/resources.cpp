/*
 * Turns content names into live objects and caches them. `Load` normalises a name, then `LoadFile`
 * routes it by the class asked for to `LoadAsset` or `LoadTemplate`, which look in their own cache
 * before they look for a file or a parsed document. Files added from memory are found ahead of
 * those in folders, and the folders are walked on first need. For unloading, an asset and its rows
 * count as one family that is measured, ended and unlinked as a whole, since its members may own
 * one another.
 */
#include "engine/scene/resources.h"

#include <fstream>
#include <map>
#include <sstream>
#include <unordered_set>

#include "engine/content/content_node.h"
#include "engine/content/content_reader.h"
#include "engine/content/object_builder.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace Engine {

namespace {

/// The name in lower case, or nothing when it could reach outside the content folder or is not a name at all.
std::optional<std::string> Normalise(std::string_view name) {
    if (name.empty() || name.size() > 1024) return std::nullopt;
    // The explicit length keeps the NUL in the set; a view made from the literal alone would end
    // before it. A backslash or colon could act as a separator or drive mark on Windows.
    if (name.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) return std::nullopt;
    // An empty part would mean a leading, trailing or doubled slash, so "/a" and "a//b" are
    // refused along with "a/../b".
    for (const std::string& part : Split(name, '/')) {
        if (part.empty() || part == "." || part == "..") return std::nullopt;
    }
    return ToLowerAscii(name);
}

std::string LastPart(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

/// Calls `visit` on every data asset that a value owns through a `shared_ptr`, however deeply it lies.
void VisitShared(const ValueType& type, const void* value, FunctionRef<void(Object*)> visit, int depth = 0) {
    // Owned values can nest without limit, so the walk ends after 32 levels. A link below that
    // goes uncounted, which in `UnloadUnused` can only make a family look owned from outside and
    // so keep it.
    if (depth > 32) return;
    switch (type.kind) {
        case ValueType::Kind::Shared:
            // The target is reported but not entered; the caller walks each member of a family in
            // turn, so entering it here would count its links twice.
            if (Object* target = type.Target(value)) visit(target);
            break;
        case ValueType::Kind::Record:
            for (const Member& member : type.Class().members) {
                if (member.IsProperty()) continue;
                VisitShared(*member.type, member.Address({&type.Class(), const_cast<void*>(value)}), visit, depth + 1);
            }
            break;
        case ValueType::Kind::List:
        case ValueType::Kind::Optional:
        case ValueType::Kind::Map:
            for (std::size_t index = 0; index < type.Count(value); ++index) {
                VisitShared(type.Element(), type.ElementAt(value, index), visit, depth + 1);
            }
            break;
        case ValueType::Kind::Owned:
            if (const Instance pointee = type.Pointee(value)) {
                for (const Member& member : pointee.type->members) {
                    if (!member.IsProperty()) VisitShared(*member.type, member.Address(pointee), visit, depth + 1);
                }
            }
            break;
        default: break;
    }
}

void VisitShared(const DataAsset& asset, FunctionRef<void(Object*)> visit) {
    const Instance instance = Instance::Of(asset);
    for (const Member& member : instance.type->members) {
        if (!member.IsProperty()) VisitShared(*member.type, member.Address(instance), visit);
    }
}

/// Empties every `shared_ptr` field of the asset that leads into `family`, which may otherwise keep itself alive.
void Unlink(DataAsset& asset, const std::unordered_set<const Object*>& family);

}  // namespace

std::string ResourceFile::ReadAll() const {
    if (bytes) return *bytes;
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    // A file that cannot be opened fails `stream`. An empty file instead sets the fail bit of
    // `text`, because nothing was inserted, so testing `stream` lets it read as an empty string.
    if (!stream) throw IoError(fmt::format("Could not read the content file {}{}", name, extension));
    return std::move(text).str();
}

struct Resources::State {
    struct Loaded {
        std::shared_ptr<DataAsset> asset;
        bool pinned = false;
    };

    std::vector<std::filesystem::path> folders;
    std::map<std::string, ResourceFile> files;  ///< By name and extension, the first folder's first.
    // Kept apart from `files`, which is cleared whenever the folders are indexed again.
    std::map<std::string, ResourceFile> added;
    bool indexed = false;

    std::map<std::string, std::optional<ContentNode>> documents;
    std::map<std::string, Loaded> assets;
    // A `Ref` does not keep the template alive: once it has been destroyed the entry reads as
    // null, and `LoadTemplate` builds it again.
    std::map<std::string, Ref<SceneObject>> templates;
    std::vector<std::shared_ptr<DataAsset>> kept;
};

namespace {

/// Every asset that a file's entry stands for: the asset and, recursively, its rows.
void Family(DataAsset& asset, std::vector<DataAsset*>& out) {
    out.push_back(&asset);
    for (const auto& row : asset.Rows()) Family(*row, out);
}

void Unlink(DataAsset& asset, const std::unordered_set<const Object*>& family) {
    const Instance instance = Instance::Of(asset);
    for (const Member& member : instance.type->members) {
        if (member.IsProperty() || member.type->kind != ValueType::Kind::Shared) continue;
        void* address = member.Address(instance);
        // Links to assets outside the family stay, since those assets are not ending.
        if (family.contains(member.type->Target(address))) member.type->SetTarget(address, nullptr);
    }
}

/// Ends the assets of a file that is being forgotten, and breaks the links among them.
void EndFamily(DataAsset& asset) {
    std::vector<DataAsset*> members;
    Family(asset, members);
    const std::unordered_set<const Object*> family(members.begin(), members.end());
    // All members end before any link is cut, so an `OnDisabled` can still reach its siblings
    // through its fields. The raw pointers hold meanwhile because the caller owns the asset and
    // each parent's `rows`, which `Unlink` leaves alone, own the rest.
    for (DataAsset* member : members) AssetLifecycle::End(*member);
    for (DataAsset* member : members) Unlink(*member, family);
}

}  // namespace

Resources::Resources(const std::vector<std::filesystem::path>& folders) : state(std::make_unique<State>()) {
    state->folders = folders;
}

Resources::~Resources() {
    ReleaseAll();
}

Object* Resources::Load(std::string_view name, const TypeInfo& type) {
    // A row's key keeps its letter case.
    const std::size_t hash = name.find('#');
    // Without a '#', `hash` is `npos` and `substr` takes the whole name. "UI/Sprites#Coin" becomes
    // "ui/sprites#Coin": only the part before the '#' is lowered and checked.
    const std::optional<std::string> normal = Normalise(name.substr(0, hash));
    if (!normal) {
        Log::Warning(fmt::format("Refused the resource name '{}': a name is a path inside the content folder", name));
        return nullptr;
    }
    return LoadFile(hash == std::string_view::npos ? *normal : *normal + std::string(name.substr(hash)), type);
}

// The posted task copies the name, since the caller's view may be gone by the time it runs, but it
// holds plain pointers to this object and to the type, which must both still exist then.
std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view name, const TypeInfo& type) {
    auto request = std::make_shared<ResourceRequest>();
    // Even a name that is known to fail answers later, so that no caller hears back inside its own call.
    App().Post([this, request, wanted = std::string(name), type = &type] {
        request->asset = Load(wanted, *type);
        request->Complete();
    });
    return request;
}

Object* Resources::LoadFile(const std::string& name, const TypeInfo& type) {
    if (const std::size_t hash = name.find('#'); hash != std::string::npos) {
        // The file is asked for as a plain `DataAsset`, because its class may differ from that of
        // the row; `type` is checked against the row alone. A further '#' belongs to the row's
        // key.
        auto* file = dynamic_cast<DataAsset*>(LoadFile(name.substr(0, hash), TypeOf<DataAsset>()));
        // Row keys keep their letter case, so the row is looked for as written.
        DataAsset* row = file ? file->FindRow(name.substr(hash + 1)) : nullptr;
        return row && row->GetType().IsA(type) ? row : nullptr;
    }

    if (type.IsA(TypeOf<DataAsset>())) return LoadAsset(name, type);
    if (type.IsA(TypeOf<SceneObject>()) || type.IsA(TypeOf<Component>())) return LoadTemplate(name, type);
    // Any other class, an interface say, may be either.
    if (Object* asset = LoadAsset(name, type)) return asset;
    return LoadTemplate(name, type);
}

Object* Resources::LoadAsset(const std::string& name, const TypeInfo& type) {
    if (auto found = state->assets.find(name); found != state->assets.end()) {
        Object* asset = found->second.asset.get();
        // A cached asset of another class gives null, so one name never stands for two live assets
        // in the cache.
        if (!asset->IsDestroyed()) return asset->GetType().IsA(type) ? asset : nullptr;
        // A destroyed asset is read afresh.
        state->assets.erase(found);
    }
    // Loaders for the class and those derived from it come ahead of ".yaml". The first one whose
    // extension has a file decides: if it throws or returns null, nothing else is tried and
    // nothing is cached, so a later call tries again.
    for (const TypeInfo* kind : RegisteredTypes()) {
        if (kind != &type && !kind->IsA(type)) continue;
        for (const TypeInfo::Loader& loader : kind->loaders) {
            const ResourceFile* file = FindFile(name, loader.extension);
            if (!file) continue;
            std::shared_ptr<DataAsset> asset;
            try {
                asset = loader.load(*file);
            } catch (const std::exception& error) {
                Log::Error(fmt::format("{}{}: {}", file->name, file->extension, error.what()));
                return nullptr;
            }
            if (!asset) return nullptr;
            if (asset->Name().empty()) asset->SetName(LastPart(name));
            AssetLifecycle::Enable(*asset);
            state->assets[name].asset = asset;
            return asset->GetType().IsA(type) ? asset.get() : nullptr;
        }
    }
    const ContentNode* document = Document(name);
    const bool askedForAsset = type.IsA(TypeOf<DataAsset>());
    // An untagged document may be an object template, so it is read as an asset only when a data
    // asset class was asked for.
    if (!document || (document->tag.empty() && !askedForAsset)) return nullptr;
    ContentReader reader(*this);
    const ContentNode full = reader.ExpandAsset(*document);
    const TypeInfo* assetType = nullptr;
    // A tag names the class to make. Without one the class asked for is used, unless that is
    // `DataAsset` itself or abstract, which does not tell what to make.
    ContentReader::Attempt(full, [&] {
        if (!full.tag.empty()) {
            assetType = &reader.ConcreteType(full, full.tag, TypeOf<DataAsset>());
        } else if (&type == &TypeOf<DataAsset>() || type.isAbstract) {
            full.Fail("expected a tag, such as !Name, naming the class of the asset");
        } else {
            assetType = &type;
        }
    });
    if (!assetType || !assetType->IsA(type)) return nullptr;
    std::shared_ptr<DataAsset> asset;
    ContentReader::Attempt(full, [&] { asset = AssetLifecycle::Create(*assetType); });
    if (!asset) return nullptr;
    asset->SetName(LastPart(name));
    // Cached before it is read, so that rows in other files can refer back to this one's.
    state->assets[name].asset = asset;
    reader.ReadAsset(full, *asset);
    return asset.get();
}

Object* Resources::LoadTemplate(const std::string& name, const TypeInfo& type) {
    SceneObject* root = nullptr;
    if (auto found = state->templates.find(name); found != state->templates.end()) {
        root = found->second.Get();
        if (!root) state->templates.erase(found);
    }
    if (!root) {
        const ContentNode* document = Document(name);
        // A tagged file is a data asset, not a template.
        if (!document || !document->tag.empty()) return nullptr;
        ObjectBuilder builder(*this);
        // The root is cached through the callback rather than from the returned pointer, so it can
        // be found by name before `BuildTemplate` returns.
        root = builder.BuildTemplate(name, *document, [&](SceneObject& built) { state->templates[name] = &built; });
    }
    // True for `SceneObject` and its bases, which get the root itself; any other class gets the
    // first component that matches.
    if (!root || TypeOf<SceneObject>().IsA(type)) return root;
    for (Component* component : root->Components()) {
        if (component->GetType().IsA(type)) return component;
    }
    return nullptr;
}

// Drops the cache's ownership without ending the asset, so other owners keep a working one. Rows
// are not matched, as the cache lists files. If the cache was the last owner, `asset` is gone
// after the erase and must not be touched.
void Resources::Unload(DataAsset& asset) {
    for (auto entry = state->assets.begin(); entry != state->assets.end(); ++entry) {
        if (entry->second.asset.get() == &asset) {
            state->assets.erase(entry);
            return;
        }
    }
}

void Resources::UnloadUnused() {
    // Forgetting one family can free another that was already passed. If "b" holds "a" in a field,
    // the first pass keeps "a", with 2 owners against 1 inside, and drops "b"; the second finds
    // "a" with 1 owner and drops it too.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto entry = state->assets.begin(); entry != state->assets.end();) {
            if (entry->second.pinned) {
                ++entry;
                continue;
            }
            std::vector<DataAsset*> members;
            Family(*entry->second.asset, members);
            const std::unordered_set<const Object*> family(members.begin(), members.end());
            // The owners that the file itself accounts for: the cache holds the asset, a parent holds each row, and
            // the file's assets may hold one another.
            long owners = 0, inside = static_cast<long>(members.size());
            for (DataAsset* member : members) {
                // `weak_from_this` reads the count without adding an owner of its own.
                owners += member->weak_from_this().use_count();
                VisitShared(*member, [&](Object* target) { inside += family.contains(target); });
            }
            // Take an asset with two rows, one of which points back at it: the owners are 2 + 1 +
            // 1 = 4, and inside is 3 members plus 1 link, also 4, so it goes. One outside holder
            // of a row makes 5 and keeps the whole file.
            if (owners > inside) {
                ++entry;
                continue;
            }
            // Taken out of the cache before it ends, so a callback that loads the same name does
            // not get the ending asset; the local pointer keeps the family alive until `EndFamily`
            // is through.
            const std::shared_ptr<DataAsset> forgotten = std::move(entry->second.asset);
            entry = state->assets.erase(entry);
            EndFamily(*forgotten);
            changed = true;
        }
    }
}

void Resources::AddFile(std::string_view fileName, std::string bytes) {
    const std::size_t slash = fileName.rfind('/');
    const std::size_t dot = fileName.rfind('.');
    // A dot before the last slash belongs to a folder: "v1.2/table" has no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        throw ArgumentError(fmt::format("The file name '{}' has no extension", fileName));
    }
    const std::optional<std::string> name = Normalise(fileName.substr(0, dot));
    if (!name) throw ArgumentError(fmt::format("'{}' is not a name inside the content folder", fileName));
    ResourceFile file;
    file.name = *name;
    file.extension = ToLowerAscii(fileName.substr(dot));
    file.bytes = std::move(bytes);
    // Drops the parse of the file now hidden. Assets already loaded from it stay cached until they
    // are unloaded.
    if (file.extension == ".yaml") state->documents.erase(file.name);
    state->added[file.name + file.extension] = std::move(file);
}

void Resources::AddFolder(const std::filesystem::path& folder) {
    state->folders.push_back(folder);
    state->indexed = false;
}

// The result points into the maps of `State`, so one from a folder holds only until the folders
// are indexed again, which `AddFolder` brings about.
const ResourceFile* Resources::FindFile(std::string_view name, std::string_view extension) const {
    const std::optional<std::string> normal = Normalise(name);
    if (!normal) return nullptr;
    const std::string key = *normal + ToLowerAscii(extension);
    if (auto found = state->added.find(key); found != state->added.end()) return &found->second;
    Index();
    const auto found = state->files.find(key);
    return found == state->files.end() ? nullptr : &found->second;
}

void Resources::Index() const {
    if (state->indexed) return;
    state->files.clear();
    for (const std::filesystem::path& folder : state->folders) {
        // Passing an `error_code` makes a missing or unreadable folder yield no files instead of
        // throwing. An error ends the walk of that folder, and the next one is still searched.
        std::error_code error;
        // Links are not followed, so nothing outside the folder can be reached through one.
        for (std::filesystem::recursive_directory_iterator walk(folder, error), end; !error && walk != end;
             walk.increment(error)) {
            if (!walk->is_regular_file(error) || walk->is_symlink(error)) continue;
            const std::filesystem::path relative = walk->path().lexically_relative(folder);
            ResourceFile file;
            file.extension = ToLowerAscii(relative.extension().string());
            file.name = ToLowerAscii(relative.generic_string());
            // "UI/Sprites.PNG" is lowered to 14 characters, and taking off the 4 of ".png" leaves
            // "ui/sprites".
            file.name.resize(file.name.size() - file.extension.size());
            file.path = walk->path();
            // `try_emplace` leaves an existing entry alone, which is how an earlier folder wins
            // over a later one.
            state->files.try_emplace(file.name + file.extension, std::move(file));
        }
    }
    state->indexed = true;
}

std::vector<std::string> Resources::List(std::string_view prefix, std::string_view extension) const {
    Index();
    const std::string start = ToLowerAscii(prefix), wanted = ToLowerAscii(extension);
    // The set sorts the names and merges one that is both in a folder and added from memory.
    std::set<std::string> names;
    for (const auto* files : {&state->files, &state->added}) {
        for (const auto& [key, file] : *files) {
            if (file.extension == wanted && file.name.starts_with(start)) names.insert(file.name);
        }
    }
    return {names.begin(), names.end()};
}

const ContentNode* Resources::Document(std::string_view name) {
    const std::optional<std::string> normal = Normalise(name);
    if (!normal) return nullptr;
    if (auto found = state->documents.find(*normal); found != state->documents.end()) {
        return found->second ? &*found->second : nullptr;
    }
    const ResourceFile* file = FindFile(*normal, ".yaml");
    if (!file) return nullptr;
    // The empty entry is made before parsing and stays if that fails, so later calls return null
    // without reading or logging again, until `AddFile` replaces the file. An absent file leaves
    // no entry and is looked for each time.
    std::optional<ContentNode>& document = state->documents[*normal];
    try {
        document = ContentNode::ParseYaml(file->ReadAll(), file->name + file->extension);
    } catch (const Error& error) {
        Log::Error(error.what());
        return nullptr;
    }
    return &*document;
}

// Pinning any member pins the whole file, since a family is unloaded as one. An asset in no cached
// file is passed over.
void Resources::Pin(DataAsset& asset) {
    for (auto& [name, loaded] : state->assets) {
        std::vector<DataAsset*> members;
        Family(*loaded.asset, members);
        if (std::find(members.begin(), members.end(), &asset) != members.end()) {
            loaded.pinned = true;
            return;
        }
    }
}

void Resources::Keep(std::shared_ptr<DataAsset> asset) {
    state->kept.push_back(std::move(asset));
}

void Resources::ReleaseAll() {
    state->templates.clear();
    for (const auto& asset : std::exchange(state->kept, {})) EndFamily(*asset);
    // The local map keeps every asset alive until all have ended, while callbacks see an empty
    // cache. The `clear` is needed because a moved-from map has unspecified contents.
    auto assets = std::move(state->assets);
    state->assets.clear();
    for (auto& [name, loaded] : assets) EndFamily(*loaded.asset);
}

}  // namespace Engine
