/*
 * Checks the asset that owns the nodes of a panel: how rows become nodes filed by class, and how
 * nodes are initialised, cloned, removed and unloaded. Cloning is the centre of it: AddNode copies
 * a node together with the components it owns, a ReferenceMap records which node became which, and
 * references between the copied nodes are then turned to the copies. References to nodes that were
 * not copied keep pointing at the originals. The label nodes write their initialise and shutdown
 * calls to a journal, which the tests clear before the step they want to observe.
 */
#include "ui/model/ui_model_test.h"

namespace Kelvane::Ui::Testing {
namespace {

using testing::ElementsAre;
using ::Testing::Fails;

// The row owns "price" and "badge" as components, so cloning it copies these two. "heading",
// "sharedPrice" and "pulse" are referred to but not owned, and are shared by the clones.
constexpr const char* shopNodes = R"(
!UiDataStorageAsset
rows:
  heading: !Title { text: Shop }
  price: !Label { text: { referenceValue: sharedPrice }, tint: "#FF000080", next: badge, outside: heading }
  badge: !Label { identifier: tag, animatorList: [pulse] }
  sharedPrice: !StringValue "9.99"
  pulse: !Animate {}
  row: !Cell { components: [price, badge] }
)";

class UiDataStorageTest : public UiModelTest {
protected:
    // Loaded first, since the references below are initialised from it in declaration order.
    std::shared_ptr<UiDataStorageAsset> shop = LoadNodes("ui/shop_nodes", shopNodes);
    UiDataStorageNodeCell& row = Node<UiDataStorageNodeCell>(*shop, "row");
    UiDataStorageNodeLabel& price = Node<UiDataStorageNodeLabel>(*shop, "price");
    UiDataStorageNodeLabel& badge = Node<UiDataStorageNodeLabel>(*shop, "badge");
    UiDataStorageNodeAnimate& pulse = Node<UiDataStorageNodeAnimate>(*shop, "pulse");

    // Gives one "class count" text for each list in the order of the map, so a single comparison
    // covers both the order and the sizes.
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& [key, list] : shop->NodeMap()) keys.push_back(key + " " + std::to_string(list.size()));
        return keys;
    }

    /// Clones the group as the list element code does.
    UiDataStorageNodeCell& CloneRow(std::string identifier) {
        ReferenceMap map;
        auto& clone = shop->AddNode(map, row, std::move(identifier));
        // AddNode leaves the cloned node itself out of the map; had it been recorded, this second
        // mapping would raise DuplicateKeyError. The entry has to be there before the references
        // are remapped.
        map.AddMapping(row, clone);
        clone.RemapReferences(map);
        return clone;
    }
};

TEST_F(UiDataStorageTest, ContentFilesNodesByClassInTheOrderTheyFirstAppear) {
    ASSERT_TRUE(shop);
    // "heading" is filed under its exact class, so the label list holds two nodes, while the query
    // for labels further down also takes in derived classes and finds three.
    EXPECT_THAT(Keys(),
                ElementsAre("UiDataStorageNodeTitle 1", "UiDataStorageNodeLabel 2", "UiDataStorageNodeStringValue 1",
                            "UiDataStorageNodeAnimate 1", "UiDataStorageNodeCell 1"));
    EXPECT_EQ(badge.Identifier(), "tag") << "a written identifier wins over the row's key";
    EXPECT_EQ(price.Identifier(), "price");
    EXPECT_EQ(price.DataStorageAsset(), shop.get());
    EXPECT_EQ(shop->GetDataStorage<UiDataStorageNodeLabel>().size(), 3u) << "the title is a label too";

    EXPECT_EQ(Node<UiDataStorageNodeLabel>(*shop, "heading").text.Value(), "Shop");
    EXPECT_EQ(price.text.Value(), "9.99");
    // The value comes through the reference to "sharedPrice", so no constant of its own is set.
    EXPECT_FALSE(price.text.ConstantValueSet());
    // The last two digits are the alpha: hexadecimal 80 is 128 of 255.
    EXPECT_EQ(price.tint.Value(), Colour(1, 0, 0, 128 / 255.f));
    EXPECT_EQ(price.next.Get(), &badge);
    EXPECT_EQ(row.components.size(), 2u);
}

TEST_F(UiDataStorageTest, InitialiseAndShutdownVisitEveryNodeAndEndTheShutdownEventsOnce) {
    int shutdowns = 0;
    Connection counted = badge.shutdownEvent.Add([&] { ++shutdowns; });
    shop->Initialise(nullptr);
    EXPECT_THAT(Journal(), ElementsAre("initialise heading", "initialise price", "initialise tag"));
    EXPECT_TRUE(badge.IsLive());
    Journal().clear();
    shop->Shutdown();
    // A second shutdown visits the nodes again, hence six journal entries, but the subscribers of
    // the shutdown event were ended by the first.
    shop->Shutdown();
    EXPECT_EQ(shutdowns, 1);
    EXPECT_THAT(Journal(), ElementsAre("shutdown heading", "shutdown price", "shutdown tag", "shutdown heading",
                                       "shutdown price", "shutdown tag"));
}

TEST_F(UiDataStorageTest, AReferenceMapRemapsOnlyWhatItRecorded) {
    ReferenceMap map;
    map.AddMapping(price, badge);
    EXPECT_EQ(map.Remap(&price), &badge);
    EXPECT_EQ(map.Remap(&badge), &badge) << "unmapped";
    EXPECT_EQ(map.Remap<UiDataStorageNode>(nullptr), nullptr);
    Ref<UiDataStorageNode> none;
    EXPECT_FALSE(map.TryRemap(none));
    // A node can be mapped once; a second target is refused, and the mapping to "badge" stays in
    // place.
    EXPECT_THAT([&] { map.AddMapping(price, row); }, Fails<DuplicateKeyError>("price"));
    // The map accepts a target of a different class. The mismatch comes to light when Remap is
    // asked for a cell and finds a label.
    map.AddMapping(row, price);
    EXPECT_THAT([&] { map.Remap(&row); }, Fails<InvalidCastError>("not the class asked for"));
    // Targets are listed in the order they were added, without the refused one.
    EXPECT_THAT(map.RemappedNodes(), ElementsAre(&badge, &price));
}

TEST_F(UiDataStorageTest, ACloneCopiesStoredStateStartsFreshAndRemapsMarkedReferences) {
    shop->Initialise(nullptr);
    price.text.SetValue("12.50");
    // Reading the change also clears it on the template. The clone reporting a change later on
    // therefore shows that it starts with its own mark and does not copy this one.
    ASSERT_TRUE(price.text.AcquireChanged());
    int heard = 0;
    // Subscribed after the value was set, so it would hear nothing but later changes, such as one
    // leaking over from the clone.
    Connection listening = price.text.onChanged.Add([&](const std::string&, const std::string&) { ++heard; });
    Journal().clear();

    UiDataStorageNodeCell& clone = CloneRow("7");
    auto& priceClone = dynamic_cast<UiDataStorageNodeLabel&>(*clone.components.at(0));
    auto& badgeClone = dynamic_cast<UiDataStorageNodeLabel&>(*clone.components.at(1));
    // The asset is already initialised, so the copied components are initialised during the
    // cloning, with their templates named in the journal.
    EXPECT_THAT(Journal(), ElementsAre("initialise price[7] from price", "initialise tag[7] from tag"));
    EXPECT_EQ(priceClone.GetDisplayName(), "price[7]");
    EXPECT_EQ(clone.GetDisplayName(), "row[7]");
    const DataManagement::DataStorageNode& asRow = priceClone;
    EXPECT_EQ(asRow.GetDisplayName(0, {}), "price[7]") << "a node is a row of the data layer";
    // The storage identifier stays that of the row the clone came from, although the display name
    // carries the clone's own suffix.
    EXPECT_EQ(asRow.StorageIdentifier(), "price");
    EXPECT_EQ(priceClone.text.Value(), "12.50") << "the run-time value is stored state";
    EXPECT_TRUE(priceClone.text.AcquireChanged()) << "a clone always refreshes first";
    EXPECT_EQ(priceClone.text.GetReference(), price.text.GetReference());
    priceClone.text.SetValue("1");
    EXPECT_EQ(heard, 0) << "subscribers stay with the template";
    EXPECT_EQ(priceClone.next.Get(), &badgeClone) << "marked references follow the clones";
    // "heading" has no copy in the map, so the reference remains on the original.
    EXPECT_EQ(priceClone.outside.Get(), &Node<UiDataStorageNode>(*shop, "heading"));
    EXPECT_EQ(badgeClone.AnimatorList().at(0).Get(), &pulse) << "the animation node was not cloned";
    // The two copied labels and the copied cell are filed beside their templates; the counts of
    // the shared classes stay at 1.
    EXPECT_THAT(Keys(),
                ElementsAre("UiDataStorageNodeTitle 1", "UiDataStorageNodeLabel 4", "UiDataStorageNodeStringValue 1",
                            "UiDataStorageNodeAnimate 1", "UiDataStorageNodeCell 2"));

    ReferenceMap map;
    // Asking for a label while passing a title copies the full title, but puts it in the label
    // list. That makes five: two templates, two clones and this one.
    auto& asBase = shop->AddNode<UiDataStorageNodeLabel>(map, Node<UiDataStorageNodeTitle>(*shop, "heading"), {});
    EXPECT_EQ(&asBase.GetType(), &TypeOf<UiDataStorageNodeTitle>());
    EXPECT_EQ(shop->NodeMap().At("UiDataStorageNodeLabel").size(), 5u) << "filed under the class asked for";
    shop->Shutdown();
}

TEST_F(UiDataStorageTest, RemovingAClonesItsOwnNodesAndRefusesAWrongName) {
    shop->Initialise(nullptr);
    UiDataStorageNodeCell& clone = CloneRow("a");
    // A Ref becomes empty when its node is destroyed, which allows the checks after the removal.
    const Ref<UiDataStorageNode> ownedClone = clone.components.at(0);
    // Both refusals come before anything is changed. A class with a list that lacks the node gives
    // ArgumentError, and a class without a list gives KeyNotFoundError.
    EXPECT_THAT([&] { shop->RemoveNode(TypeOf<UiDataStorageNodeTitle>(), clone); },
                Fails<ArgumentError>("not filed under UiDataStorageNodeTitle"));
    EXPECT_THAT([&] { shop->RemoveNode(TypeOf<UiDataStorageNodePanel>(), clone); }, Fails<KeyNotFoundError>());
    EXPECT_FALSE(clone.IsDestroyed());
    EXPECT_EQ(shop->NodeMap().At("UiDataStorageNodeTitle").size(), 1u) << "the template is still filed";

    Journal().clear();
    const Ref<UiDataStorageNode> removed = &clone;
    // Removing the cell takes its copied components with it, and they are shut down on the way;
    // the counts return to those after loading.
    shop->RemoveNode(TypeOf<UiDataStorageNodeCell>(), clone);
    EXPECT_FALSE(removed);
    EXPECT_FALSE(ownedClone);
    EXPECT_THAT(Journal(), ElementsAre("shutdown price[a]", "shutdown tag[a]"));
    EXPECT_THAT(Keys(),
                ElementsAre("UiDataStorageNodeTitle 1", "UiDataStorageNodeLabel 2", "UiDataStorageNodeStringValue 1",
                            "UiDataStorageNodeAnimate 1", "UiDataStorageNodeCell 1"));

    ReferenceMap map;
    auto& title = shop->AddNode(map, Node<UiDataStorageNodeTitle>(*shop, "heading"), {});
    // The template goes first, which shows that a clone does not depend on its template staying
    // filed.
    shop->RemoveNode(TypeOf<UiDataStorageNodeTitle>(), Node<UiDataStorageNodeTitle>(*shop, "heading"));
    EXPECT_EQ(shop->NodeMap().At("UiDataStorageNodeTitle").size(), 1u);
    shop->RemoveNode(TypeOf<UiDataStorageNodeTitle>(), title);
    EXPECT_FALSE(shop->NodeMap().Contains("UiDataStorageNodeTitle")) << "an emptied list leaves the map";
    shop->Shutdown();
}

TEST_F(UiDataStorageTest, AClonesAnimationRegistrationFollowsItsRemappedAnimationNode) {
    auto asset = LoadNodes("ui/animated", R"(
!UiDataStorageAsset
rows:
  fade: !Animate {}
  item: !Label { animatorList: [fade] }
  cell: !Cell { components: [fade, item] }
)");
    auto& fade = Node<UiDataStorageNodeAnimate>(*asset, "fade");
    auto& item = Node<UiDataStorageNodeLabel>(*asset, "item");
    asset->Initialise(nullptr);
    ReferenceMap map;
    // "fade" is both a component of the cell and the animation node of "item". No separate
    // remapping follows here: after AddNode the copied label already points at the copied
    // animation node.
    auto& cell = asset->AddNode(map, Node<UiDataStorageNodeCell>(*asset, "cell"), "1");
    auto& fadeClone = dynamic_cast<UiDataStorageNodeAnimate&>(*cell.components.at(0));
    auto& itemClone = dynamic_cast<UiDataStorageNodeLabel&>(*cell.components.at(1));
    ASSERT_EQ(itemClone.AnimatorList().at(0).Get(), &fadeClone);

    fade.SetAnimationTimeValues(1);
    fadeClone.SetAnimationTimeValues(1);
    // Just the clone's animation node is set running, so advancing both must mark the cloned label
    // and leave the template's count at 0.
    fadeClone.SetAnimateState(UiDataStorageNodeAnimate::State::Forward);
    fade.Advance(0.1f);
    fadeClone.Advance(0.1f);
    EXPECT_EQ(itemClone.AnimatorReferenceCount(), 1) << "marked by its own animation node";
    EXPECT_EQ(item.AnimatorReferenceCount(), 0);

    // After the clone is gone, its registration must not be reached when the template's animation
    // node runs.
    asset->RemoveNode(TypeOf<UiDataStorageNodeCell>(), cell);
    fade.SetAnimateState(UiDataStorageNodeAnimate::State::Forward);
    fade.Advance(0.1f);
    EXPECT_EQ(item.AnimatorReferenceCount(), 1) << "the template's animation node only marks the template";
    asset->Shutdown();
}

TEST_F(UiDataStorageTest, UnloadingEndsTheClonesAndReadsTheFileAfresh) {
    shop->Initialise(nullptr);
    // The reference does not own the clone; the asset does, and unloading it destroys the clone.
    const Ref<UiDataStorageNode> clone = &CloneRow("x");
    shop->Shutdown();
    shop->Unload();
    EXPECT_FALSE(clone);
    // The fixture still holds the old asset, so its address cannot be used again and the
    // comparison does prove a new object.
    EXPECT_NE(LoadResource<UiDataStorageAsset>("ui/shop_nodes"), shop);
}

TEST_F(UiDataStorageTest, APanelSceneCarriesItsNodes) {
    // Both components name the asset by its path and receive the very object the fixture has
    // loaded, not a second copy.
    SceneObject& panel =
        Build("name: Shop\ncomponents: { UiDataStorage: ui/shop_nodes, UiDataStorageLoader: ui/shop_nodes }\n");
    EXPECT_EQ(Require(panel.GetComponent<UiDataStorage>()).UiAsset(), shop.get());
    EXPECT_EQ(Require(panel.GetComponent<UiDataStorageLoader>()).UiAsset(), shop.get());
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
