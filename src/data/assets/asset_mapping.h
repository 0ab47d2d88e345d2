#pragma once

#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/ordered_map.h"
#include "framework/engine_behaviour.h"

namespace Kelvane::Utilities::AssetManagement {

/// A lookup that ran out of tree.
class AssetMappingNotFoundException : public Error {
public:
    using Error::Error;
};

/// The parameter values of one lookup, by parameter name.
class AssetMappingQuery {
public:
    AssetMappingQuery() = default;
    explicit AssetMappingQuery(OrderedMap<std::string, std::string> parameters) : parameters(std::move(parameters)) {}

    void Add(std::string key, std::string value) { parameters.Add(std::move(key), std::move(value)); }
    const std::string* TryGetValue(std::string_view key) const { return parameters.Find(key); }
    /// Throws `InvalidOperationError` for an empty value.
    static void Validate(std::string_view parameter);
    void Validate() const {}

private:
    OrderedMap<std::string, std::string> parameters;
};

/// Chooses an asset name from parameter values, through a tree kept as JSON: each level is a parameter whose children
/// are keyed by its values, in lower case, and the leaves are asset names. A child "default" stands for every value
/// that has none of its own; an alias stands for a sibling.
class AssetMapping {
public:
    static constexpr std::string_view Default = "default";
    static constexpr std::string_view NewValue = "newvalue";
    static constexpr std::string_view Unspecified = "Unspecified";
    static constexpr std::string_view UnspecifiedPrefab = "prefab_unknown";

    class Parameter;

    /// One node of the tree; its name is kept in lower case.
    class Entry {
    public:
        static void Describe(TypeBuilder<Entry>& type);

        Entry() = default;
        explicit Entry(std::string_view name) { Modify(name); }
        virtual ~Entry() = default;

        const std::string& Name() const { return name; }
        void Modify(std::string_view value);
        Parameter* Parent() const { return parent; }
        /// What a lookup finds here: the entry itself, or what an alias stands for.
        virtual Entry* GetSelf(bool /*allowAlias*/) { return this; }
        virtual const std::string* AssetName() const { return nullptr; }

    private:
        friend class Parameter;

        std::string name;
        Parameter* parent = nullptr;
    };

    class Parameter final : public Entry {
    public:
        static void Describe(TypeBuilder<Parameter>& type);
        using Entry::Entry;

        /// Under the value in lower case; a value present already throws `DuplicateKeyError`.
        void AddChild(std::string_view value, std::shared_ptr<Entry> child);
        bool RemoveChild(std::string_view value);
        /// What the child under that key stands for, or null.
        Entry* GetChild(std::string_view lowerCaseName, bool includeAlias) const;
        const OrderedMap<std::string, std::shared_ptr<Entry>>& Children() const { return children; }
        /// Points every child, at every depth, back at its parameter; after reading.
        void AdoptChildren();

    private:
        OrderedMap<std::string, std::shared_ptr<Entry>> children;
    };

    class Asset final : public Entry {
    public:
        static void Describe(TypeBuilder<Asset>& type);
        using Entry::Entry;
        const std::string* AssetName() const override { return &Name(); }
    };

    /// Stands for the sibling of its name; resolving one whose sibling is absent throws `KeyNotFoundError`.
    class Alias final : public Entry {
    public:
        static void Describe(TypeBuilder<Alias>& type);
        using Entry::Entry;
        Entry* GetSelf(bool allowAlias) override;
    };

    using ValueSets = OrderedMap<std::string, std::set<std::string>>;

    AssetMapping();
    /// Throws `FormatError` for text that is not a mapping.
    explicit AssetMapping(std::string_view json) { Deserialise(json); }

    void Deserialise(std::string_view json);
    std::string Serialise() const;
    const std::shared_ptr<Parameter>& Root() const { return rootParameter; }

    /// The asset name, or none. A parameter with no child for its value nor a "default" one throws
    /// `AssetMappingNotFoundException`.
    std::optional<std::string> Query(const AssetMappingQuery& query) const;
    std::optional<std::string> Query(OrderedMap<std::string, std::string> parameters) const {
        return Query(AssetMappingQuery(std::move(parameters)));
    }
    /// The keys of the first parameter that the query does not name, when that is `desiredValue`.
    std::vector<std::string> FindAllKeys(const AssetMappingQuery& query, std::string_view desiredValue) const;
    /// The values of each parameter that lead to the asset; `filter` allows one value only for the parameters it names.
    ValueSets ReverseQuery(std::string_view asset, bool includeAlias,
                           const OrderedMap<std::string, std::string>* filter) const;
    /// The same for the assets that are the children of a parameter of that name.
    ValueSets ReverseQueryGroup(std::string_view assetGroup, bool includeAlias,
                                const OrderedMap<std::string, std::string>* filter) const;
    /// The values of one parameter that lead to the asset, or none when no value of it does.
    std::optional<std::set<std::string>> ReverseQuery(std::string_view parameter, std::string_view asset,
                                                      bool includeAlias,
                                                      const OrderedMap<std::string, std::string>* filter) const;
    std::optional<std::set<std::string>> ReverseQueryGroup(std::string_view parameter, std::string_view assetGroup,
                                                           bool includeAlias,
                                                           const OrderedMap<std::string, std::string>* filter) const;

private:
    static bool Reverse(const Parameter& parameter, std::string_view search, bool searchGroup, bool includeAlias,
                        const OrderedMap<std::string, std::string>* filter, ValueSets& result);

    std::shared_ptr<Parameter> rootParameter;
};

/// A mapping kept in a JSON file of the content, read on first use.
class AssetMappingStorage final : public EngineBehaviour {
public:
    static void Describe(TypeBuilder<AssetMappingStorage>& type) {
        type.Base<EngineBehaviour>().Field("asset", &AssetMappingStorage::asset, NonPublic()).Primary("asset");
    }

    /// Throws `InvalidOperationError` without a file.
    const AssetMapping& GetAssetMapping();

private:
    /// The resource name of the ".json" file.
    std::string asset;
    std::optional<AssetMapping> cachedAssetMapping;
};

}  // namespace Kelvane::Utilities::AssetManagement
