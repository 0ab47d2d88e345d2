/*
 * Checks how named files become assets, rows and scenes: lookup, references between rows, error
 * messages, caching, unloading and loading in the background. The fixture lays down one catalogue
 * that draws rows from its own text, a CSV table and an included file, and many tests refer back
 * to it as probe/lamps. Loaded files stay cached and give the same object again until they are
 * unloaded. Tests that provoke errors take the expected messages and may then check that none are
 * left.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/content_node.h"
#include "engine/content/content_probe.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"

namespace {

using namespace ContentProbe;
using testing::ElementsAre;

class ResourcesTest : public ContentTest {
protected:
    ResourcesTest() {
        AddFile("probe/lamps.yaml", R"(
!Catalogue
title: Lamps
first: small
rows:
  small: !LampRow { watts: 20, next: large, labels: [a, b] }
  large: !LampRow { watts: 60, next: small, spare: !LampRow { watts: 5 } }
  levels: !sheet { file: probe/levels, type: LampRow }
  garden: !include { file: probe/lamp_set, with: { watts: 8 } }
)");
        // The second data row has empty cells, which leave their fields at the defaults, so its
        // wiring length reads 0.
        AddFile("probe/levels.csv", "watts,wiring.length,labels\n1,0.5,x|y\n2,,\n");
        // The default of 1 for watts gives way to the 8 passed by the catalogue's include. The
        // keys small and large repeat those of the catalogue to show that included rows live under
        // a prefix.
        AddFile("probe/lamp_set.yaml", R"(
params: { watts: 1 }
rows:
  small: !Row { watts: $watts, next: large }
  large: !Row { watts: 100 }
)");
    }

    Resources& Files() { return app->GetResources(); }
};

TEST_F(ResourcesTest, AnAssetFileHoldsRowsInAuthoredOrderThatReferToEachOther) {
    const auto lamps = LoadResource<Catalogue>("probe/lamps");
    ASSERT_TRUE(lamps);
    EXPECT_EQ(lamps->Name(), "lamps");
    EXPECT_EQ(lamps->title, "Lamps");
    std::vector<std::string> names;
    for (const auto& row : lamps->Rows()) names.push_back(row->Name());
    // Table rows are numbered from 0 and included rows take the key of their include as a prefix.
    // A row written inside another is named after its owner and field and comes after the listed
    // ones, so large.spare is last.
    EXPECT_THAT(names,
                ElementsAre("small", "large", "levels.0", "levels.1", "garden.small", "garden.large", "large.spare"));

    auto& small = static_cast<LampRow&>(*lamps->FindRow("small"));
    auto& large = static_cast<LampRow&>(*lamps->FindRow("large"));
    EXPECT_EQ(lamps->first.get(), &small);
    // Refers forward to a row further down, and that row refers back, so references are resolved
    // once the rows exist.
    EXPECT_EQ(small.next.Get(), &large);
    EXPECT_EQ(large.next.Get(), &small);
    EXPECT_THAT(small.labels, ElementsAre("a", "b"));
    ASSERT_TRUE(large.spare);
    EXPECT_EQ(large.spare->watts, 5);
    // The inner row is owned through the field and is also listed in the catalogue under its full
    // name.
    EXPECT_EQ(large.spare.get(), lamps->FindRow("large.spare"));

    auto& level = static_cast<LampRow&>(*lamps->FindRow("levels.0"));
    EXPECT_EQ(level.watts, 1);
    EXPECT_EQ(level.wiring.length, 0.5f);
    EXPECT_THAT(level.labels, ElementsAre("x", "y"));
    EXPECT_EQ(static_cast<LampRow&>(*lamps->FindRow("levels.1")).wiring.length, 0);

    auto& gardenSmall = static_cast<LampRow&>(*lamps->FindRow("garden.small"));
    EXPECT_EQ(gardenSmall.watts, 8);
    EXPECT_EQ(gardenSmall.next.Get(), lamps->FindRow("garden.large")) << "an included row looks among its own first";

    // Letter case is ignored in the file part before the # but counts in the row key after it.
    EXPECT_EQ(LoadResource<LampRow>("PROBE/LAMPS#garden.large").get(), lamps->FindRow("garden.large"));
    EXPECT_FALSE(LoadResource<LampRow>("probe/lamps#Small")) << "row keys keep their letter case";
}

TEST_F(ResourcesTest, RowsAreRestoredBeforeTheirAssetThenEnabledAndDisabledOnce) {
    AddFile("probe/pair.yaml", "!Catalogue\nrows: { one: !LampRow {}, two: !LampRow { spare: {} } }\n");
    auto pair = LoadResource<Catalogue>("probe/pair");
    // Restoring finishes for the whole file before anything is enabled, so an enabled callback can
    // count on restored neighbours. Within both passes the asset itself comes last.
    EXPECT_THAT(Journal(), ElementsAre("restored one", "restored two", "restored two.spare", "restored pair",
                                       "enabled one", "enabled two", "enabled two.spare", "enabled pair"));
    Journal().clear();
    // Drops the test's own hold, but the cache still has the asset. The disabled entries come from
    // UnloadUnused, this time with the asset ahead of its rows.
    pair.reset();
    Files().UnloadUnused();
    EXPECT_THAT(Journal(), ElementsAre("disabled pair", "disabled one", "disabled two", "disabled two.spare"));
}

TEST_F(ResourcesTest, RowsOfOtherAssetsAreNamedByFileOrThroughUses) {
    // A row of another file is named either in full, as file#row, or by its bare key once the file
    // is listed under uses. The name small does not exist in the shop and is therefore found in
    // the lamps.
    AddFile("probe/shop.yaml", R"(
!Catalogue
uses: [probe/lamps]
first: probe/lamps#large
rows:
  bare: !LampRow { next: small, spare: garden.large }
)");
    const auto shop = LoadResource<Catalogue>("probe/shop");
    const auto lamps = LoadResource<Catalogue>("probe/lamps");
    EXPECT_EQ(shop->first.get(), lamps->FindRow("large"));
    auto& bare = static_cast<LampRow&>(*shop->FindRow("bare"));
    EXPECT_EQ(bare.next.Get(), lamps->FindRow("small"));
    // A field that owns its row can share one from another file instead of having it written in
    // place.
    EXPECT_EQ(bare.spare.get(), lamps->FindRow("garden.large"));

    // Object files accept uses as well, here with a single name instead of a list.
    SceneObject& object = Build("uses: probe/lamps\nname: A\ncomponents: { Lamp: { row: large } }\n");
    EXPECT_EQ(object.GetComponent<Lamp>()->row.get(), lamps->FindRow("large"));
}

TEST_F(ResourcesTest, AnAssetCanStartFromAnotherAndBeWrittenInPlace) {
    AddFile("probe/base.yaml",
            "!Catalogue\nparams: { name: Base }\ntitle: $name\nrows: { a: !LampRow { watts: 1 } }\n");
    // Row a needs no tag because the template already settles its class, and its watts go from 1
    // to 2. Row b is new and has to name its class. The title comes out as More since the
    // template's $name is filled from with.
    AddFile("probe/more.yaml",
            "template: probe/base\nwith: { name: More }\nrows: { a: { watts: 2 }, b: !LampRow {} }\n");
    const auto more = LoadResource<Catalogue>("probe/more");
    ASSERT_TRUE(more);
    EXPECT_EQ(more->title, "More");
    ASSERT_EQ(more->Rows().size(), 2u);
    EXPECT_EQ(static_cast<LampRow&>(*more->FindRow("a")).watts, 2);

    SceneObject& object = Build("name: A\ncomponents: { Lamp: { row: { watts: 9, next: ~ } } }\n");
    ASSERT_TRUE(object.GetComponent<Lamp>()->row);
    EXPECT_EQ(object.GetComponent<Lamp>()->row->watts, 9);
    // A row written in place takes its name from the field that holds it, here "row".
    EXPECT_THAT(Journal(), testing::Contains("enabled row"));
}

TEST_F(ResourcesTest, MistakesInAssetFilesAreLoggedAndTheRestLoads) {
    AddFile("probe/bad.yaml", R"(
!Catalogue
title: [1]
rows:
  a: { watts: 1 }
  b: !Lantern {}
  c: !Row { watts: many, next: nowhere }
  d: !sheet { file: probe/none, type: LampRow }
  e: !include { file: probe/bad }
  c: !Row {}
  f: !sheet { file: probe/empty, type: LampRow }
)");
    // The line starting with # is a comment, so this table has a header and no rows.
    AddFile("probe/empty.csv", "watts\n# none yet\n");
    const auto bad = LoadResource<Catalogue>("probe/bad");
    ASSERT_TRUE(bad);
    EXPECT_EQ(Testing::TakeErrors("probe/bad.yaml:3: expected a text, found a list"), 1);
    EXPECT_EQ(Testing::TakeErrors("probe/bad.yaml:5: expected a tag, such as !Name, naming the class of the row 'a'"),
              1);
    EXPECT_EQ(Testing::TakeErrors("probe/bad.yaml:6: there is no class 'Lantern' (expected a kind of DataAsset)"), 1);
    // The later c replaces the earlier one. The bad watts and the unknown next of the first are
    // therefore not reported, as the count of zero further down confirms.
    EXPECT_EQ(Testing::TakeErrors("probe/bad.yaml:10: the key 'c' is given twice"), 1);
    EXPECT_EQ(Testing::TakeErrors("probe/bad.yaml:8: there is no table 'probe/none'"), 1);
    EXPECT_EQ(Testing::TakeErrors("probe/empty.csv:1: expected a row after the header"), 1);
    EXPECT_EQ(Testing::TakeErrors(
                  "probe/bad.yaml:9: probe/bad.yaml includes itself, in the end (probe/bad.yaml -> probe/bad.yaml)"),
              1);
    // Without a text, this counts whatever is left, so the seven messages above must be the
    // complete list.
    EXPECT_EQ(Testing::TakeErrors(), 0);
    EXPECT_NE(bad->FindRow("c"), nullptr);
    EXPECT_EQ(bad->FindRow("e.c"), nullptr);

    // The two files start from each other. The loop is reported and cut, and the title given in
    // the first file itself survives.
    AddFile("probe/loop.yaml", "!Catalogue\ntemplate: probe/loop2\ntitle: kept\n");
    AddFile("probe/loop2.yaml", "template: probe/loop\n");
    ASSERT_TRUE(LoadResource<Catalogue>("probe/loop"));
    // Loading again comes from the cache, so the message about the loop is still logged just once.
    EXPECT_EQ(LoadResource<Catalogue>("probe/loop")->title, "kept");
    EXPECT_EQ(
        Testing::TakeErrors("probe/loop2.yaml:1: probe/loop2.yaml starts from itself, in the end (probe/loop.yaml -> "
                            "probe/loop2.yaml -> probe/loop.yaml)"),
        1);

    AddFile("probe/untagged.yaml", "title: x\n");
    EXPECT_FALSE(LoadResource<DataAsset>("probe/untagged"));
    EXPECT_EQ(Testing::TakeErrors("probe/untagged.yaml:1: expected a tag"), 1);
    EXPECT_TRUE(LoadResource<Catalogue>("probe/untagged")) << "without a tag, it is the class asked for";
    // The file exists but holds a Catalogue, and a mismatch of class gives none instead of a
    // wrongly typed pointer.
    EXPECT_FALSE(LoadResource<LampRow>("probe/lamps")) << "another class gives none";
}

TEST_F(ResourcesTest, NamesIgnoreCaseGiveTheSameObjectAndMissingOnesGiveNoneQuietly) {
    const auto lamps = LoadResource<Catalogue>("probe/lamps");
    EXPECT_EQ(LoadResource<Catalogue>("Probe/LAMPS"), lamps);
    EXPECT_FALSE(LoadResource<Catalogue>("probe/nothing"));
    EXPECT_FALSE(LoadResource<SceneObject>("probe/nothing"));
    EXPECT_EQ(Testing::TakeErrors(), 0);
    EXPECT_EQ(Testing::TakeWarnings(), 0);

    // The cache lets go although the test still owns the asset. Since the old one stays alive, the
    // new one cannot share its address and comparing pointers is reliable.
    Files().Unload(*lamps);
    const auto again = LoadResource<Catalogue>("probe/lamps");
    EXPECT_NE(again, lamps) << "after unloading, the file is read again";
}

TEST_F(ResourcesTest, NamesCannotLeaveTheContentFolder) {
    const std::filesystem::path outside = dataFolder.Path() / "secret.yaml";
    { std::ofstream(outside) << "!Catalogue\ntitle: secret\n"; }
    const std::filesystem::path content = Testing::ProjectFolder() / "content";
    // Covers climbing out, absolute and relative paths, dot and empty segments, a drive letter and
    // backslashes. Two of them would lead to the existing probe/lamps if they were tidied up, so
    // it is the form of the name that gets refused.
    const std::vector<std::string> names = {
        "../secret",
        "probe/../../secret",
        (dataFolder.Path() / "secret").string(),
        std::filesystem::relative(dataFolder.Path() / "secret", content).generic_string(),
        "./palette",
        "probe//lamps",
        "C:\\secret",
        "probe\\lamps",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(LoadResource<Catalogue>(name));
        EXPECT_EQ(Files().Document(name), nullptr);
    }
    // Both calls in the loop refuse the name, but the count allows one warning per name, so a
    // repeated refusal is not logged again.
    EXPECT_EQ(Testing::TakeWarnings("Refused the resource name"), static_cast<int>(names.size()));

    // Nor through a link inside a folder.
    const std::filesystem::path extra = dataFolder.Path() / "extra";
    std::filesystem::create_directories(extra);
    { std::ofstream(extra / "Real.yaml") << "!Catalogue\ntitle: real\n"; }
    std::filesystem::create_symlink(outside, extra / "link.yaml");
    // Leads to the data folder, which contains extra itself, so following this link would also go
    // round in circles.
    std::filesystem::create_directory_symlink(dataFolder.Path(), extra / "up");
    Files().AddFolder(extra);
    // Proves that the folder was taken in and that the lookup ignores case, so the two failures
    // below are due to the links.
    ASSERT_TRUE(LoadResource<Catalogue>("real"));
    EXPECT_EQ(LoadResource<Catalogue>("real")->title, "real");
    EXPECT_FALSE(LoadResource<Catalogue>("link"));
    EXPECT_FALSE(LoadResource<Catalogue>("up/secret"));
    // Adding a file under such a name throws, unlike loading, which warns and gives none.
    EXPECT_THAT([&] { Files().AddFile("../escape.yaml", "x: 1"); }, Testing::Fails<ArgumentError>("escape"));
}

TEST_F(ResourcesTest, AsynchronousLoadsNeverFinishInsideTheCall) {
    const auto request = Files().LoadAsync("probe/lamps", TypeOf<Catalogue>());
    const auto missing = Files().LoadAsync("probe/nothing", TypeOf<Catalogue>());
    bool heard = false;
    Connection connection = request->Completed.Add([&] { heard = true; });
    EXPECT_FALSE(request->IsDone());
    EXPECT_FALSE(missing->IsDone());
    // Reading the catalogue would have journaled its rows as restored, so an empty journal shows
    // that the work has not begun.
    EXPECT_TRUE(Journal().empty()) << "nothing is read before the next frame";
    Step();
    EXPECT_TRUE(heard);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->asset.Get(), LoadResource<Catalogue>("probe/lamps").get());
    // A missing resource still completes its request, with an empty asset, so code waiting for it
    // goes on.
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->asset);

    // A missing scene is known at once and gives no operation to wait for, in contrast to the
    // resource request above.
    EXPECT_EQ(app->GetScenes().LoadAsync("probe/nothing"), nullptr);
    AddFile("probe/scene.yaml", "name: Only\nprobeModel: props/one\n");
    const auto load = app->GetScenes().LoadAsync("probe/scene");
    ASSERT_NE(load, nullptr);
    EXPECT_FALSE(load->IsDone());
    // The scene cannot be found by name until the step that finishes loading it.
    EXPECT_EQ(app->GetScenes().Find("probe/scene"), nullptr);
    Step();
    ASSERT_TRUE(load->IsDone());
    ASSERT_TRUE(load->scene);
    EXPECT_EQ(load->scene->Roots()[0]->Name(), "Only");
    EXPECT_TRUE(load->scene->Roots()[0]->GetComponent<Model>()->woke);
}

TEST_F(ResourcesTest, UnloadUnusedKeepsWhatIsOwnedOrPinned) {
    AddFile("probe/kept.yaml", "!Catalogue\nrows: { r: !LampRow {} }\n");
    AddFile("probe/held.yaml", "!Catalogue\nrows: { r: !LampRow {} }\n");
    AddFile("probe/pinned.yaml", "!Catalogue\nrows: { r: !LampRow {} }\n");
    AddFile("probe/free.yaml", "!Catalogue\nrows: { r: !LampRow { next: r } }\n");
    const auto kept = LoadResource<Catalogue>("probe/kept");
    // Holds a single row and not its catalogue, which must be enough to keep the file loaded.
    const auto row = LoadResource<LampRow>("probe/held#r");
    SceneObject& object = Build("name: A\ncomponents: { Lamp: { row: probe/free#r } }\n");
    // Gives up the last outside hold on probe/free. What remains is the row's reference to itself,
    // which must not keep the file.
    object.GetComponent<Lamp>()->row.reset();
    LoadResource<Catalogue>("probe/lamps");
    // The Ref in this row is the sole thing that holds on to probe/pinned, and the local pointer
    // below keeps the pinning file itself loaded.
    AddFile("probe/pinning.yaml", "!Catalogue\nrows: { p: !LampRow { next: probe/pinned#r } }\n");
    const auto pinning = LoadResource<Catalogue>("probe/pinning");
    // Ids, not addresses: a reloaded asset may well be allocated where the unloaded one was.
    const int free = LoadResource<Catalogue>("probe/free")->InstanceId();
    const int lamps = LoadResource<Catalogue>("probe/lamps")->InstanceId();
    const Catalogue* pinned = LoadResource<Catalogue>("probe/pinned").get();

    Files().UnloadUnused();
    EXPECT_EQ(LoadResource<Catalogue>("probe/kept"), kept);
    EXPECT_EQ(LoadResource<LampRow>("probe/held#r"), row);
    EXPECT_EQ(LoadResource<Catalogue>("probe/pinned").get(), pinned) << "a Ref from content pins the file";
    EXPECT_NE(LoadResource<Catalogue>("probe/free")->InstanceId(), free);
    EXPECT_NE(LoadResource<Catalogue>("probe/lamps")->InstanceId(), lamps)
        << "rows that refer to each other do not count";
}

TEST_F(ResourcesTest, FilesAreListedAndDocumentsCached) {
    AddFile("probe/list/b.yaml", "x: 1\n");
    AddFile("probe/list/A.yaml", "x: 2\n");
    AddFile("probe/list/c.csv", "a\n1\n");
    // Names come back in lower case, without extension, and sorted regardless of the case they
    // were added in: A.yaml was added second but is listed first.
    EXPECT_THAT(Files().List("probe/list/", ".yaml"), ElementsAre("probe/list/a", "probe/list/b"));
    EXPECT_THAT(Files().List("PROBE/LIST", ".CSV"), ElementsAre("probe/list/c"));
    EXPECT_FALSE(Files().List("", ".yaml").empty()) << "the shipped palette is there";

    const ContentNode* document = Files().Document("probe/list/b");
    ASSERT_NE(document, nullptr);
    // Another spelling gives the same pointer, so the document is parsed once and kept.
    EXPECT_EQ(Files().Document("PROBE/list/B"), document);
    EXPECT_EQ(document->At("x").Where(), "probe/list/b.yaml:1");
    ASSERT_NE(Files().FindFile("probe/list/c", ".csv"), nullptr);
    EXPECT_EQ(Files().FindFile("probe/list/c", ".csv")->ReadAll(), "a\n1\n");
    // Comes from the content folder on disk and not from a file added by the test.
    EXPECT_NE(Files().Document("palette"), nullptr);
}

}  // namespace
