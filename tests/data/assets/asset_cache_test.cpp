/*
 * Checks how asset names are matched and rewritten part by part, and how a cache loads a batch of
 * named assets and then answers for them by name. The cache tests build a scene in the fixture,
 * pass a gathering of names to the cache and step frames so that the loads can finish. Outcomes
 * come back through callbacks that write to a shared journal, which the fixture empties after
 * start-up so that a test sees its own entries.
 */
#include "data/assets/asset_cache.h"

#include "data/assets/asset_name_helper.h"
#include "data/data_test.h"
#include "engine/render/camera.h"

namespace Kelvane::Testing {
namespace {

using namespace AssetManagement;
using Rule = AssetNameHelper::CompareRule;
using testing::ElementsAre;
using ::Testing::Fails;

TEST(AssetNameHelperTest, ComparesNamesPartByPart) {
    struct Case {
        std::string_view name;
        Rule rule;
        std::vector<std::string> components;
        bool expected;
    };
    // Names split at underscores and letter case is ignored. One name part cannot satisfy two
    // components, so {"coin", "coin"} fails against a single "Coin". In the MustMatchOrder rows,
    // unmatched parts may stand before the sequence but not after it: {"coin", "large"} passes
    // over "Icon", while {"coin"} leaves "Large" behind and fails.
    const Case cases[] = {
        {"Icon_Coin_Large", Rule::AnyOrder, {"large", "coin"}, true},
        {"Icon_Coin_Large", Rule::AnyOrder, {"coin", "coin"}, false},
        {"Icon_Coin_Large", Rule::MustMatchOrder, {"coin", "large"}, true},
        {"Icon_Coin_Large", Rule::MustMatchOrder, {"large", "coin"}, false},
        {"Icon_Coin_Large", Rule::MustMatchOrder, {"coin"}, false},
        {"a_b_a_c", Rule::MustMatchOrder, {"a", "b"}, false},
        {"ui_button_large", Rule::MustMatchOrderFromStart, {"ui", "button"}, true},
        {"ui_button_large", Rule::MustNotMatchOrderFromStart, {"ui", "button"}, false},
        {"ui_button_large", Rule::EndsWith, {"button", "large"}, true},
        {"ui_button_large", Rule::EndsWith, {"ui", "large"}, false},
        {"ui_button_large", Rule::MustNotEndWith, {"button", "large"}, false},
        {"ui_button_large", Rule::MustNotEndWith, {"ui", "large"}, true},
    };
    for (const Case& example : cases) {
        EXPECT_EQ(AssetNameHelper::CompareAssetName(example.name, example.rule, example.components), example.expected)
            << example.name << " " << EnumName(example.rule);
    }
    // The two empty inputs differ: an empty component list is an error, while the empty list of
    // rules below counts as a match.
    EXPECT_THAT([] { AssetNameHelper::CompareAssetName("a", std::vector<std::string>{}); },
                Fails<ArgumentError>("There must be at least one name component"));
    const AssetNameHelper::CompareInfo both[] = {{Rule::EndsWith, {"large"}}, {Rule::MustMatchOrderFromStart, {"ui"}}};
    EXPECT_TRUE(AssetNameHelper::CompareAssetName("ui_button_large", both));
    EXPECT_TRUE(AssetNameHelper::CompareAssetName("x", std::span<const AssetNameHelper::CompareInfo>()));

    // The search ignores case, may span several parts and replaces repeated runs, so "a_b_a_b"
    // becomes "x_x". A search longer than the name changes nothing.
    EXPECT_EQ(AssetNameHelper::SubstituteAssetName("Icon_RED_Small", "red", "blue"), "Icon_blue_Small");
    EXPECT_EQ(AssetNameHelper::SubstituteAssetName("a_b_a_b", "a_b", "x"), "x_x");
    EXPECT_EQ(AssetNameHelper::SubstituteAssetName("a_b", "a_b_c", "x"), "a_b");
}

class AssetCacheTest : public DataTest {
protected:
    AssetCacheTest() {
        Register<TestSceneInitialiser>();
        AddFile("sound_a.yaml", "!DataAsset {}");
        AddFile("sound_b.yaml", "!DataAsset {}");
        AddFile("lamp.yaml", "name: Lamp");
        initialiser = &StartSceneWithAssets("start", "");
        Step(2);
        TheJournal().Take();
    }

    static std::shared_ptr<DefaultAsynchronousOperationOf<AssetMap>> Recording() {
        auto operation = std::make_shared<DefaultAsynchronousOperationOf<AssetMap>>([](AssetMap loaded) {
            std::string names;
            for (const auto& [name, object] : loaded) names += " " + name;
            TheJournal().Write("complete" + names);
        });
        operation->failedAction.Add([](std::shared_ptr<IError>) { TheJournal().Write("failed"); });
        operation->cancelAction.Add([] { TheJournal().Write("cancel"); });
        return operation;
    }

    SceneInitialiser* initialiser = nullptr;
};

TEST_F(AssetCacheTest, LoadsAGatheringAndAnswersByName) {
    AssetNameGathering gathering;
    for (const char* name : {"sound_a", "missing", "lamp", ""}) gathering.Add(name);
    const auto cache = AssetCache::Create(*initialiser);
    cache->LoadAssets(gathering, Recording());
    Step(2);
    // A name that cannot be loaded does not hold back the rest: the operation reports the failure
    // first and still completes with the two assets found. Two of the four names yield no asset,
    // yet there is one "failed" entry.
    EXPECT_THAT(TheJournal().Take(), ElementsAre("failed", "complete sound_a lamp"));

    EXPECT_TRUE(cache->Contains("lamp"));
    EXPECT_NE(cache->GetAsset<DataAsset>("sound_a"), nullptr);
    EXPECT_EQ(cache->GetAsset<SceneObject>("lamp")->Name(), "Lamp");
    EXPECT_EQ(cache->TryGetAsset<DataAsset>(""), nullptr);
    EXPECT_EQ(cache->TryGetAsset<DataAsset>("missing"), nullptr);
    EXPECT_THROW(cache->GetAsset<DataAsset>("missing"), KeyNotFoundError);
    EXPECT_THROW(cache->GetAsset<SceneObject>("sound_a"), InvalidCastError);
    EXPECT_EQ(cache->TryGetComponent<Camera>("lamp"), nullptr);

    // What it holds is not loaded again; with nothing left, there is nothing to load.
    AssetNameGathering again;
    again.Add("lamp");
    // The refusal is thrown by the call itself, not reported through the operation.
    EXPECT_THAT([&] { cache->LoadAssets(again, Recording()); },
                Fails<InvalidOperationError>("Must have assets in order to load them."));
}

TEST_F(AssetCacheTest, AResetCallsOffTheWholeLoad) {
    AssetNameGathering gathering;
    for (const char* name : {"sound_a", "sound_b", "lamp"}) gathering.Add(name);
    const auto cache = AssetCache::Create(*initialiser);
    cache->LoadAssets(gathering, Recording());
    // The reset comes before a frame has run, so the three loads are still pending. They end in a
    // single "cancel" for the batch, and the further frames show that no late completion follows.
    cache->Reset();
    Step(3);
    EXPECT_THAT(TheJournal().Take(), ElementsAre("cancel"));
    EXPECT_FALSE(cache->Contains("sound_a"));
}

}  // namespace
}  // namespace Kelvane::Testing
