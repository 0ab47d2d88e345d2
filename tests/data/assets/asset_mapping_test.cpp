/*
 * Checks a tree that turns parameter values into an asset name, along with its reverse lookups,
 * its JSON form and the component that reads it from a file. Most tests share one example tree: a
 * forward query walks from the root by value, falling back to "default", and a reverse query finds
 * the values that lead to a given asset.
 */
#include "data/assets/asset_mapping.h"

#include "data/data_test.h"

namespace Kelvane::Testing {
namespace {

using namespace Utilities::AssetManagement;
using Entry = AssetMapping::Entry;
using ::Testing::Fails;

class AssetMappingTest : public DataTest {
protected:
    /// root: default → theme: dark → size (small → a_small, default → a_big), night → dark, default → fallback.
    static AssetMapping Example() {
        AssetMapping mapping;
        auto theme = std::make_shared<AssetMapping::Parameter>("theme");
        auto size = std::make_shared<AssetMapping::Parameter>("size");
        size->AddChild("small", std::make_shared<AssetMapping::Asset>("a_small"));
        size->AddChild("default", std::make_shared<AssetMapping::Asset>("a_big"));
        theme->AddChild("dark", size);
        // An alias names a sibling value, so "night" continues into the same size node as "dark".
        theme->AddChild("night", std::make_shared<AssetMapping::Alias>("dark"));
        theme->AddChild("default", std::make_shared<AssetMapping::Asset>("fallback"));
        mapping.Root()->AddChild("default", theme);
        return mapping;
    }

    static std::optional<std::string> Query(const AssetMapping& mapping,
                                            std::initializer_list<std::pair<const char*, const char*>> values) {
        OrderedMap<std::string, std::string> parameters;
        for (const auto& [key, value] : values) parameters.Add(key, value);
        return mapping.Query(std::move(parameters));
    }
};

TEST_F(AssetMappingTest, ChoosesAnAssetByParameterValues) {
    const AssetMapping mapping = Example();
    EXPECT_EQ(Query(mapping, {{"theme", "dark"}, {"size", "small"}}), "a_small");
    // A parameter left out takes the "default" branch, here root and size, which gives a_big. An
    // unknown value does the same: "light" ends at fallback, and so does "Dark", because values
    // are matched with regard to case.
    EXPECT_EQ(Query(mapping, {{"theme", "dark"}}), "a_big");
    EXPECT_EQ(Query(mapping, {{"theme", "light"}}), "fallback");
    EXPECT_EQ(Query(mapping, {{"theme", "Dark"}}), "fallback");
    EXPECT_EQ(Query(mapping, {{"theme", "night"}, {"size", "small"}}), "a_small");

    AssetMappingQuery query;
    query.Add("root", "any");
    query.Add("theme", "dark");
    EXPECT_THAT(mapping.FindAllKeys(query, "size"), testing::ElementsAre("small", "default"));
    AssetMappingQuery unnamed;
    unnamed.Add("theme", "dark");
    // FindAllKeys is stricter than Query: root must be given a value, though "any" will do and
    // falls back to "default". Query accepts the same gap.
    EXPECT_THAT([&] { mapping.FindAllKeys(unnamed, "size"); },
                Fails<AssetMappingNotFoundException>("Cannot find parameters for value \"size\""));

    AssetMapping bare;
    EXPECT_THAT(
        [&] {
            Query(bare, {{"theme", "dark"}});
        },
        Fails<AssetMappingNotFoundException>(
            "Cannot find value for parameter \"root\" (/root=). There must always be an entry in every "
            "parameter (if non are applicable, then one called \"default\" should be added"));
}

TEST_F(AssetMappingTest, TellsWhichValuesLeadToAnAsset) {
    const AssetMapping mapping = Example();
    const auto found = mapping.ReverseQuery("a_small", false, nullptr);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_THAT(found.At("size"), testing::ElementsAre("small"));
    EXPECT_THAT(found.At("theme"), testing::ElementsAre("dark"));
    EXPECT_THAT(found.At("root"), testing::ElementsAre("default"));
    // The flag adds aliases to the answer: "night" appears beside "dark" when it is true and is
    // left out when it is false.
    EXPECT_THAT(mapping.ReverseQuery("a_small", true, nullptr).At("theme"), testing::ElementsAre("dark", "night"));
    OrderedMap<std::string, std::string> light;
    light.Add("theme", "light");
    EXPECT_TRUE(mapping.ReverseQuery("a_small", false, &light).empty());

    EXPECT_THAT(mapping.ReverseQuery("theme", "a_small", true, nullptr),
                testing::Optional(testing::ElementsAre("dark", "night")));
    // With theme held to "light" no path reaches a_small. This overload reports that as nullopt,
    // while the one above returns an empty map.
    EXPECT_EQ(mapping.ReverseQuery("theme", "a_small", false, &light), std::nullopt);
    // Here the target is a parameter instead of an asset: "dark" is the theme value under which
    // size is found. An unknown parameter gives nullopt.
    EXPECT_THAT(mapping.ReverseQueryGroup("theme", "size", false, nullptr),
                testing::Optional(testing::ElementsAre("dark")));
    EXPECT_EQ(mapping.ReverseQueryGroup("size", "colour", false, nullptr), std::nullopt);
}

TEST_F(AssetMappingTest, KeepsItsTreeAsJsonThatNamesOnlyItsOwnKinds) {
    const AssetMapping read(Example().Serialise());
    EXPECT_EQ(Query(read, {{"theme", "night"}, {"size", "small"}}), "a_small");
    EXPECT_EQ(Query(read, {{"theme", "light"}}), "fallback");

    const std::string hostile =
        R"({"Name":"root","Values":{"default":{"$class":"Kelvane.Testing.Nothing","Name":"x"}}})";
    // The braces matter: with parentheses the statement would declare a variable named hostile
    // instead of parsing the string.
    EXPECT_THROW(AssetMapping{hostile}, FormatError);
}

TEST_F(AssetMappingTest, StorageReadsItsFileOnceAndRefusesWithoutOne) {
    AddFile("test_mapping.json", Example().Serialise());
    SceneObject& object = Build(R"(
name: Mappings
components: { AssetMappingStorage: { asset: test_mapping } }
children:
  - { name: Empty, components: { AssetMappingStorage: {} } }
)");
    auto& storage = *object.GetComponent<AssetMappingStorage>();
    const AssetMapping& mapping = storage.GetAssetMapping();
    EXPECT_EQ(Query(mapping, {{"theme", "night"}}), "a_big");
    // The file is replaced after the first read. Getting the same address back shows that the
    // storage kept its mapping, so references to it stay usable between calls.
    AddFile("test_mapping.json", "{}");
    EXPECT_EQ(&storage.GetAssetMapping(), &mapping);

    auto& empty = *object.Child(0).GetComponent<AssetMappingStorage>();
    EXPECT_THROW(empty.GetAssetMapping(), InvalidOperationError);
}

}  // namespace
}  // namespace Kelvane::Testing
