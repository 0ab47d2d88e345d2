/*
 * Checks how table rows are found by class, in one table and across those that a data manager has
 * loaded. The fixture registers the row classes and writes the tables as content; a storage
 * component gives access to the rows of its asset. The classes form a small hierarchy, so that a
 * lookup that includes subclasses can be told from one by the exact class. The last fixture adds a
 * manager that loads storages over frames and searches them in load order.
 */
#include "data/tables/data_storage.h"

#include "data/data_test.h"
#include "data/tables/base_data_manager.h"

namespace Kelvane::Testing {
namespace {

using namespace DataManagement;
using testing::ElementsAre;
using ::Testing::Fails;

class LampRow : public MetaDataStorageNode {
public:
    static void Describe(TypeBuilder<LampRow>& type) {
        type.Base<MetaDataStorageNode>().Field("watts", &LampRow::watts);
    }
    std::string GetDisplayName(int, const std::vector<std::shared_ptr<DataStorageNode>>&) const override {
        return Name();
    }
    int watts = 0;
};

// A subclass with nothing of its own: whether a lookup by LampRow includes it depends on the
// method.
class SpecialLampRow final : public LampRow {
public:
    static void Describe(TypeBuilder<SpecialLampRow>& type) { type.Base<LampRow>(); }
};

class OtherRow final : public MetaDataStorageNode {
public:
    static void Describe(TypeBuilder<OtherRow>& type) { type.Base<MetaDataStorageNode>(); }
    std::string GetDisplayName(int, const std::vector<std::shared_ptr<DataStorageNode>>&) const override { return {}; }
};

/// A row class named as the meta tables' own are, which content may name without the prefix.
class MetaDataStorageBulb final : public MetaDataStorageNode {
public:
    static void Describe(TypeBuilder<MetaDataStorageBulb>& type) { type.Base<MetaDataStorageNode>(); }
    std::string GetDisplayName(int, const std::vector<std::shared_ptr<DataStorageNode>>&) const override { return {}; }
};

class GameRow final : public ApplicationDataStorageNode {
public:
    static void Describe(TypeBuilder<GameRow>& type) {
        type.Base<ApplicationDataStorageNode>().Field("speed", &GameRow::speed);
    }
    std::string GetDisplayName(int, const std::vector<std::shared_ptr<DataStorageNode>>&) const override { return {}; }
    int speed = 0;
};

/// The application's data manager, for the test.
class TestDataManager final : public BaseDataManager {
public:
    static void Describe(TypeBuilder<TestDataManager>& type) { type.Base<BaseDataManager>(); }
    void LoadRemoteData(std::function<void()>) override { throw NotImplementedError("Not used"); }
};

std::vector<std::string> Names(const auto& rows) {
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(row->Name());
    return names;
}

class DataStorageTest : public DataTest {
protected:
    DataStorageTest() {
        Register<LampRow, SpecialLampRow, OtherRow, MetaDataStorageBulb, GameRow, TestDataManager,
                 TestSceneInitialiser>();
        // The special row stands between the two plain ones, so the order of a result shows
        // whether rows are grouped by class or kept as written.
        AddFile("tables/lamps.yaml", R"(!MetaDataStorageAsset
rows:
  small: !LampRow { watts: 20 }
  special: !SpecialLampRow { watts: 5 }
  large: !LampRow { watts: 60 }
  lone: !OtherRow {}
)");
        AddFile("tables/lamp_storage.yaml", "name: Lamps\ncomponents: { MetaDataStorage: tables/lamps }");
        // Both tables have a row of the same class, with speed 1 or 2, so the speed tells which
        // table answered a lookup.
        for (const auto& [name, speed] : {std::pair{"first", 1}, std::pair{"second", 2}}) {
            AddFile(fmt::format("tables/{}.yaml", name),
                    fmt::format("!ApplicationDataStorageAsset\nrows: {{ row: !GameRow {{ speed: {} }} }}", speed));
            AddFile(fmt::format("tables/{}_storage.yaml", name),
                    fmt::format("name: {0}\ncomponents: {{ ApplicationDataStorage: tables/{0} }}", name));
        }
    }
};

TEST_F(DataStorageTest, FindsRowsByClass) {
    auto& storage =
        *Build("name: Lamps\ncomponents: { MetaDataStorage: tables/lamps }").GetComponent<MetaDataStorage>();
    // Rows are grouped by class, in the order in which the classes first appear: small and large
    // as LampRow, then special. Within a class they keep the order of the table.
    EXPECT_THAT(Names(storage.GetDataStorage<LampRow>()), ElementsAre("small", "large", "special"));
    EXPECT_THAT(Names(storage.GetDataStorage<MetaDataStorageNode>()), ElementsAre("small", "large", "special", "lone"));
    EXPECT_EQ(storage.GetSingleDataStorage<OtherRow>()->Name(), "lone");
    // Rows of a subclass count too: small, large and special make 3.
    EXPECT_THAT([&] { storage.GetSingleDataStorage<LampRow>(); },
                Fails<InvalidOperationError>("There must be exactly 1: LampRow data entry (currently 3)"));

    const DataStorageAsset& asset = *storage.Asset();
    EXPECT_THAT(Names(asset.GetSpecificDataStorage<LampRow>()), ElementsAre("small", "large"));
    // No row is of the base class itself, so the exact lookup is empty. GetDataStorageList, by
    // contrast, wants the table's own kind of row, refuses LampRow, and returns all four.
    EXPECT_TRUE(asset.GetSpecificDataStorage<MetaDataStorageNode>().empty());
    EXPECT_THROW(asset.GetDataStorageList<LampRow>(), InvalidCastError);
    EXPECT_EQ(asset.GetDataStorageList<MetaDataStorageNode>().size(), 4u);
    EXPECT_EQ(asset.GetSpecificDataStorage<LampRow>().front()->Asset(), &asset);

    EXPECT_TRUE(storage.IsOwner(storage.Asset().get()));
    EXPECT_FALSE(storage.IsOwner(nullptr));
}

TEST_F(DataStorageTest, ATableTakesOnlyRowsOfItsKindWhichMayLeaveOffTheirKindsPrefix) {
    AddFile("tables/mixed.yaml", "!MetaDataStorageAsset\nrows:\n  bulb: !Bulb {}\n  game: !GameRow {}\n");
    const auto asset = LoadResource<MetaDataStorageAsset>("tables/mixed");
    EXPECT_EQ(::Testing::TakeErrors("mixed.yaml:4: the class 'GameRow' is not a kind of MetaDataStorageNode"), 1);
    EXPECT_THAT(Names(Require(asset).DataStorage()), ElementsAre("bulb"));
}

TEST_F(DataStorageTest, AClonedTableFilesTheSameRowsAndUnloadingItEndsThem) {
    auto& storage =
        *Build("name: Lamps\ncomponents: { MetaDataStorage: tables/lamps }").GetComponent<MetaDataStorage>();
    const auto copy = Clone(*storage.Asset());
    EXPECT_THAT(Names(copy->DataStorage()), ElementsAre("small", "large", "special", "lone"));

    // The row is held from before the unload: the shared pointer keeps the object in memory, so
    // that IsDestroyed can be asked after it has ended.
    const auto row = storage.GetDataStorage<LampRow>().front();
    storage.Unload();
    EXPECT_THROW(storage.Unload(), InvalidOperationError);
    Step();
    EXPECT_TRUE(row->IsDestroyed());
    EXPECT_TRUE(storage.IsOwner(nullptr));  // A released asset counts as none.
}

class DataManagerTest : public DataStorageTest {
protected:
    // The manager comes from a scene initialiser, which acquires it during the start, before
    // GetManager asks for it.
    TestDataManager& Start() {
        auto& initialiser = StartSceneWithAssets(
            "start", "", [](SceneInitialiser& acquirer) { acquirer.AcquireManager<TestDataManager>(); });
        return initialiser.GetManager<TestDataManager>();
    }
};

TEST_F(DataManagerTest, LoadsTablesAndFindsRowsInTheFirstThatHasThem) {
    TestDataManager& data = Start();
    data.LoadApplicationDataStorage(nullptr, "tables/first_storage");
    data.LoadApplicationDataStorage(nullptr, "tables/second_storage");
    data.LoadMetaDataStorage(nullptr, "tables/lamp_storage");
    // A storage that does not exist is logged and leaves the others to load.
    data.LoadMetaDataStorage(nullptr, "tables/no_such_storage");
    Step(2);
    EXPECT_EQ(::Testing::TakeErrors("Failed to load asset: 'tables/no_such_storage'."), 1);
    // Both application tables have a GameRow. The search ends at the first loaded table that has
    // one, so the result is the row with speed 1, not an error for finding two.
    EXPECT_EQ(data.GetSingleApplicationDataStorage<GameRow>()->speed, 1);
    EXPECT_EQ(data.GetMetaDataStorage<LampRow>().size(), 3u);
    EXPECT_THAT([&] { data.GetApplicationDataStorage<LampRow>(); },
                Fails<ArgumentError>(
                    "The data type you are looking for was not found in any of the application data sheets: LampRow"));
    EXPECT_THAT([&] { data.GetSingleApplicationDataStorage<LampRow>(); },
                Fails<ArgumentError>("application data sheets"));
    EXPECT_THAT([&] { data.GetMetaDataStorage<GameRow>(); }, Fails<ArgumentError>("meta data sheets: GameRow"));
    EXPECT_THAT([&] { data.Translate("loc_any"); }, Fails<InvalidOperationError>());

    // Kept under the manager, and filed once.
    EXPECT_EQ(data.GetObject().ChildCount(), 3);
    // Loading a path a second time is reported in the log, not thrown, and the error names the
    // path.
    data.LoadApplicationDataStorage(nullptr, "tables/first_storage");
    Step(2);
    EXPECT_EQ(::Testing::TakeErrors("first_storage"), 1);
}

}  // namespace
}  // namespace Kelvane::Testing
