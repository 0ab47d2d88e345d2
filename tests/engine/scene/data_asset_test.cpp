/*
 * Follows data assets from making or loading to their end: cloning, shared ownership, destruction,
 * and a class that reads its own file type. Files are added by the tests under made-up names, and
 * a journal records when assets are restored, enabled and disabled. Holding a shared pointer keeps
 * an asset enabled, while a Ref merely watches it.
 */
#include <gtest/gtest.h>

#include "engine/content/content_probe.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"

namespace ContentProbe {

/// Read from a plain text file by a loader of its own.
class Note final : public DataAsset {
public:
    // The loader fills in the text alone; the asset takes its name from the file. A FormatError
    // thrown here reaches the log with the file's name in front, and the load gives none.
    static void Describe(TypeBuilder<Note>& type) {
        type.Base<DataAsset>().Field("text", &Note::text).Loads(".txt", [](const ResourceFile& file) {
            // The name is tested without its extension: "probe/bad.txt" matches because file.name
            // ends in "bad".
            if (file.name.ends_with("bad")) throw FormatError("not a note");
            auto note = MakeAsset<Note>();
            note->text = file.ReadAll();
            return note;
        });
    }
    std::string text;
};

}  // namespace ContentProbe

namespace {

using namespace ContentProbe;
using testing::ElementsAre;

class DataAssetTest : public ContentTest {
protected:
    DataAssetTest() { Register<Note>(); }
};

TEST_F(DataAssetTest, ACloneCopiesFieldsAndSharesRowsAndWhatTheyReferTo) {
    AddFile("probe/set.yaml", "!Catalogue\ntitle: Set\nfirst: a\nrows: { a: !LampRow { watts: 3 } }\n");
    const auto original = LoadResource<Catalogue>("probe/set");
    Journal().clear();
    const auto copy = Clone(*original);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->Name(), "set");
    EXPECT_EQ(copy->title, "Set");
    EXPECT_EQ(copy->first, original->first);
    // Compares the row pointers, so the clone holds the very same rows. That is why the journal
    // below names just the set and no row.
    EXPECT_EQ(copy->Rows(), original->Rows());
    EXPECT_THAT(Journal(), ElementsAre("restored set", "enabled set"));
    Journal().clear();

    Destroy(*copy);
    Step();
    // The shared pointer still holds the memory, so a destroyed asset can be asked about its
    // state.
    EXPECT_TRUE(copy->IsDestroyed());
    // The row is shared with the original and is not disabled along with the clone.
    EXPECT_THAT(Journal(), ElementsAre("disabled set"));
    Journal().clear();

    Destroy(*original);
    Step();
    EXPECT_NE(LoadResource<Catalogue>("probe/set"), original) << "a destroyed asset is read again";
}

TEST_F(DataAssetTest, AMadeAssetIsEnabledAndDisabledWhenItsLastOwnerLetsGo) {
    auto row = MakeAsset<LampRow>();
    row->SetName("made");
    // Enabling happens inside MakeAsset, before SetName, hence the empty name after "enabled ".
    EXPECT_THAT(Journal(), ElementsAre("enabled "));
    Journal().clear();
    const Ref<LampRow> watcher = row;
    // Letting go of the last owner disables the asset at once, without waiting for a Step().
    row.reset();
    EXPECT_THAT(Journal(), ElementsAre("disabled made"));
    EXPECT_FALSE(watcher);
}

TEST_F(DataAssetTest, AClassCanLoadFilesOfItsOwnKind) {
    AddFile("probe/hello.txt", "Hello");
    AddFile("probe/bad.txt", "?");
    // Lookup ignores letter case, yet the asset is named "hello" as the file is spelled.
    const auto note = LoadResource<Note>("probe/HELLO");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text, "Hello");
    EXPECT_EQ(note->Name(), "hello");
    EXPECT_EQ(LoadResource<Note>("probe/hello"), note);
    EXPECT_FALSE(LoadResource<Note>("probe/bad"));
    EXPECT_EQ(Testing::TakeErrors("probe/bad.txt: not a note"), 1);

    AddFile("probe/asset.yaml", "!Catalogue\ntitle: x\n");
    EXPECT_FALSE(LoadResource<SceneObject>("probe/asset")) << "an asset file is no template";
    SceneObject& object = Build("name: A\ncomponents: { Lamp: { row: ~, bulb: probe/asset } }\n");
    // A reference to the wrong kind of resource leaves the field empty and logs the line that
    // named it. Asking for the wrong kind through LoadResource gives none without logging.
    EXPECT_FALSE(object.GetComponent<Lamp>()->bulb);
    EXPECT_EQ(Testing::TakeErrors("test_build_1.yaml:2: there is no object 'probe/asset'"), 1);
    EXPECT_EQ(Testing::TakeErrors(), 0);

    // Asked for any object, a file gives whatever it holds.
    Resources& files = app->GetResources();
    AddFile("probe/thing.yaml", "name: Thing\n");
    // The three files hold a loader's asset, a tagged asset and an object template, and each
    // result must be the same object that the typed load returns.
    EXPECT_EQ(files.Load("probe/hello", TypeOf<Object>()), note.get());
    EXPECT_EQ(files.Load("probe/asset", TypeOf<Object>()), LoadResource<Catalogue>("probe/asset").get());
    EXPECT_EQ(files.Load("probe/thing", TypeOf<Object>()), LoadResource<SceneObject>("probe/thing").Get());
    EXPECT_EQ(Testing::TakeErrors(), 0);
}

}  // namespace
