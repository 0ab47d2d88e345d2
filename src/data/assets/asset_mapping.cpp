/*
 * Maps a set of parameter values to an asset name through a tree, and searches the same tree
 * backwards. Each Parameter node names the value to look up, and its children are keyed by the
 * possible values; an Asset ends a path and an Alias stands for a sibling. Query and FindAllKeys
 * walk down one path, falling back to the default child, while the reverse queries visit the
 * branches and collect the keys that lead to a match. Parent links are not part of the JSON, so
 * they are rebuilt after reading, and aliases depend on them. AssetMappingStorage reads the
 * mapping from a resource file on first use and keeps it.
 */
#include "data/assets/asset_mapping.h"

#include "data/json/json_codec_helper.h"
#include "engine/core/text.h"
#include "engine/scene/resources.h"
#include "foundation/reflection/serialisation_attributes.h"

namespace Kelvane::Utilities::AssetManagement {

namespace {

std::string NotFound(std::string_view what, std::string_view name, std::string_view path) {
    return fmt::format(
        "{} \"{}\" ({}). There must always be an entry in every parameter (if non are applicable, then one called "
        "\"default\" should be added",
        what, name, path);
}

}  // namespace

void AssetMappingQuery::Validate(std::string_view parameter) {
    if (parameter.empty()) throw InvalidOperationError("Cannot have a null or empty parameter value");
}

void AssetMapping::Entry::Describe(TypeBuilder<Entry>& type) {
    // Only the name is listed, so the parent link stays out of the text and has to be restored by
    // AdoptChildren.
    type.Marked(SerialiseOptInAttribute()).Field("Name", &Entry::name, SerialiseIncludeAttribute()).Nested();
}

void AssetMapping::Parameter::Describe(TypeBuilder<Parameter>& type) {
    type.Base<Entry>().Field("Values", &Parameter::children, SerialiseNameAttribute("Values")).Nested();
}

void AssetMapping::Asset::Describe(TypeBuilder<Asset>& type) {
    type.Base<Entry>().Nested();
}

void AssetMapping::Alias::Describe(TypeBuilder<Alias>& type) {
    type.Base<Entry>().Nested();
}

void AssetMapping::Entry::Modify(std::string_view value) {
    // Changes the entry's own name, not the key under which its parent holds it. For an alias the
    // name is the sibling's key, so this points it at another sibling.
    name = Engine::ToLowerAscii(value);
}

void AssetMapping::Parameter::AddChild(std::string_view value, std::shared_ptr<Entry> child) {
    // The child must not be null. The link is the address of this object, so children of a copied
    // or moved parameter need AdoptChildren again.
    child->parent = this;
    children.Add(Engine::ToLowerAscii(value), std::move(child));
}

bool AssetMapping::Parameter::RemoveChild(std::string_view value) {
    return children.Remove(Engine::ToLowerAscii(value));
}

AssetMapping::Entry* AssetMapping::Parameter::GetChild(std::string_view lowerCaseName, bool includeAlias) const {
    const std::shared_ptr<Entry>* child = children.Find(lowerCaseName);
    // The name is used as given, so callers pass it in lower case to match the keys made by
    // AddChild. An alias that is not wanted comes back as null, just like a missing child.
    return child && *child ? (*child)->GetSelf(includeAlias) : nullptr;
}

void AssetMapping::Parameter::AdoptChildren() {
    for (auto& [key, child] : children) {
        if (!child) continue;
        child->parent = this;
        // Goes down the whole tree, since nested parameters lack their links as well.
        if (auto* parameter = dynamic_cast<Parameter*>(child.get())) parameter->AdoptChildren();
    }
}

AssetMapping::Entry* AssetMapping::Alias::GetSelf(bool allowAlias) {
    if (!allowAlias) return nullptr;
    const Parameter& parameter = Require(Parent());
    // An alias's name is the key of the sibling it stands for. If key "tablet" holds an alias
    // named "phone", asking for "tablet" gives the entry under "phone". The sibling is returned as
    // it is, without a further GetSelf.
    const std::shared_ptr<Entry>& sibling = parameter.Children().At(Name());
    return sibling.get();
}

AssetMapping::AssetMapping() : rootParameter(std::make_shared<Parameter>("Root")) {}

void AssetMapping::Deserialise(std::string_view json) {
    // Only the kinds of entry can be named by the text, and nothing else.
    auto root = std::make_shared<Parameter>(
        Json::JsonCodecHelper::DeserialiseObject<Parameter>(json, false, Json::JsonTypeHandling::Auto));
    // Done once the root is at its final address, because the children store that address. The old
    // tree is replaced only afterwards, so text that cannot be read leaves the mapping as it was.
    root->AdoptChildren();
    rootParameter = std::move(root);
}

std::string AssetMapping::Serialise() const {
    // Uses the same type handling as Deserialise, so the kinds of entry written here can be told
    // apart when read back.
    return Json::JsonCodecHelper::SerialiseObject(*rootParameter, false, Json::JsonTypeHandling::Auto, true);
}

std::optional<std::string> AssetMapping::Query(const AssetMappingQuery& query) const {
    if (!rootParameter) return std::nullopt;
    const Parameter* current = rootParameter.get();
    std::string path;
    for (;;) {
        const std::string* value = query.TryGetValue(current->Name());
        // A value the query lacks and a value with no child are treated alike: both fall back to
        // the default child below.
        Entry* child = value ? current->GetChild(*value, true) : nullptr;
        if (!child) child = current->GetChild(Default, true);
        // Extended before the failure test, so the message includes the step that failed. With
        // "phone" for "platform" and nothing for "region", the path reads
        // "/platform=phone/region=".
        path += "/" + current->Name() + "=" + (value ? *value : std::string());
        if (!child) {
            throw AssetMappingNotFoundException(NotFound("Cannot find value for parameter", current->Name(), path));
        }
        if (const std::string* asset = child->AssetName()) return *asset;
        current = dynamic_cast<Parameter*>(child);
        // An entry that is neither an asset nor a parameter gives an empty answer, whereas a
        // missing child throws.
        if (!current) return std::nullopt;
    }
}

std::vector<std::string> AssetMapping::FindAllKeys(const AssetMappingQuery& query,
                                                   std::string_view desiredValue) const {
    const Parameter* current = rootParameter.get();
    std::string path;
    while (current) {
        const std::string* value = query.TryGetValue(current->Name());
        // The walk stops at the first parameter the query leaves open. If that is the desired one,
        // its keys are the answer, with the default and alias keys among them. If it is another,
        // the search fails, as no default is taken for an open parameter here.
        if (!value) {
            if (current->Name() != desiredValue) break;
            std::vector<std::string> keys;
            for (const auto& [key, child] : current->Children()) keys.push_back(key);
            return keys;
        }
        Entry* child = current->GetChild(*value, true);
        if (!child) child = current->GetChild(Default, true);
        path += "/" + current->Name() + "=" + *value;
        // Becomes null for an asset or a missing child, which ends the loop and leads to the
        // exception.
        current = dynamic_cast<Parameter*>(child);
    }
    throw AssetMappingNotFoundException(NotFound("Cannot find parameters for value", desiredValue, path));
}

bool AssetMapping::Reverse(const Parameter& parameter, std::string_view search, bool searchGroup, bool includeAlias,
                           const OrderedMap<std::string, std::string>* filter, ValueSets& result) {
    bool found = false;
    // The filter restricts only the parameters it names; at the others, null lets all keys
    // through.
    const std::string* only = filter ? filter->Find(parameter.Name()) : nullptr;
    for (const auto& [key, child] : parameter.Children()) {
        if (only && key != *only) continue;
        if (dynamic_cast<const Asset*>(child.get())) {
            // An empty search matches any asset. A group search compares the name of the parameter
            // that holds the asset, not the asset's own name.
            const bool matches = search.empty() || (searchGroup ? parameter.Name() == search : child->Name() == search);
            if (!matches) continue;
            result.GetOrAdd(parameter.Name()).insert(key);
            return true;
        }
        const auto* next = dynamic_cast<const Parameter*>(parameter.GetChild(key, includeAlias));
        if (next && Reverse(*next, search, searchGroup, includeAlias, filter, result)) {
            // Recorded on the way back up, so only keys on a path to a match get in. If "phone"
            // leads to "eu" and "eu" holds the asset, "eu" is added first and then "phone". A key
            // that holds an alias is recorded under its own name.
            result.GetOrAdd(parameter.Name()).insert(key);
            found = true;
        }
    }
    return found;
}

AssetMapping::ValueSets AssetMapping::ReverseQuery(std::string_view asset, bool includeAlias,
                                                   const OrderedMap<std::string, std::string>* filter) const {
    // The sets are merged per parameter and do not keep which keys belong together. Matches at
    // phone/eu and pc/us give {phone, pc} and {eu, us}, which does not mean that phone/us matches.
    ValueSets result;
    if (rootParameter) Reverse(*rootParameter, asset, false, includeAlias, filter, result);
    return result;
}

AssetMapping::ValueSets AssetMapping::ReverseQueryGroup(std::string_view assetGroup, bool includeAlias,
                                                        const OrderedMap<std::string, std::string>* filter) const {
    ValueSets result;
    if (rootParameter) Reverse(*rootParameter, assetGroup, true, includeAlias, filter, result);
    return result;
}

namespace {

std::optional<std::set<std::string>> SetOf(const AssetMapping::ValueSets& sets, std::string_view parameter) {
    const std::set<std::string>* values = sets.Find(parameter);
    // Copied, because the callers pass a temporary that is gone after the return. An empty
    // optional means that the parameter is on no matching path.
    return values ? std::optional(*values) : std::nullopt;
}

}  // namespace

std::optional<std::set<std::string>> AssetMapping::ReverseQuery(
    std::string_view parameter, std::string_view asset, bool includeAlias,
    const OrderedMap<std::string, std::string>* filter) const {
    return SetOf(ReverseQuery(asset, includeAlias, filter), parameter);
}

std::optional<std::set<std::string>> AssetMapping::ReverseQueryGroup(
    std::string_view parameter, std::string_view assetGroup, bool includeAlias,
    const OrderedMap<std::string, std::string>* filter) const {
    return SetOf(ReverseQueryGroup(assetGroup, includeAlias, filter), parameter);
}

const AssetMapping& AssetMappingStorage::GetAssetMapping() {
    // The returned reference points into the cache, so it is valid only while this storage keeps
    // the mapping.
    if (cachedAssetMapping) return *cachedAssetMapping;
    const ResourceFile* file = asset.empty() ? nullptr : App().GetResources().FindFile(asset, ".json");
    // A missing file leaves the cache empty, so the next call looks for it again.
    if (!file) throw InvalidOperationError("The asset mapping's file '" + asset + "' is missing");
    cachedAssetMapping.emplace(file->ReadAll());
    return *cachedAssetMapping;
}

}  // namespace Kelvane::Utilities::AssetManagement
