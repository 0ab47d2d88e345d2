/*
 * Covers the nodes that hold other nodes: cells, which are cloned together with their components,
 * and lists, which track membership, disabled nodes and order. A reference map links each template
 * to its copy, and both the remapping and the lookups on a clone go by the template. Lists report
 * changes through flags that are cleared when read, so the tests depend on the order in which they
 * read them.
 */
#include "ui/model/nodes/container_nodes.h"
#include "ui/model/ui_model_test.h"

namespace Kelvane::Ui::Testing {
namespace {

using testing::ElementsAre;
using ::Testing::Fails;

class ContainerNodesTest : public UiModelTest {
protected:
    // The name row is referred to in two ways, to show the difference after cloning: next, on name
    // itself, leads to a sibling that is cloned too, while outside, on badge, points back at name.
    std::shared_ptr<UiDataStorageAsset> asset = LoadNodes("ui/inventory", R"(
!UiDataStorageAsset
rows:
  items: !List { element: cell, order: sorted }
  sorted: !ListOrder {}
  cell: !Cell { components: [name, count, inner] }
  name: !Label { text: Sword, next: count }
  count: !Label { text: "1" }
  inner: !Cell { components: [badge] }
  badge: !Title { outside: name }
)");
    UiDataStorageNodeList& list = Node<UiDataStorageNodeList>(*asset, "items");
    UiDataStorageNodeCell& cell = Node<UiDataStorageNodeCell>(*asset, "cell");
    UiDataStorageNodeLabel& name = Node<UiDataStorageNodeLabel>(*asset, "name");

    // Copies the cell template under the given identifier. The pair of template and copy has to be
    // in the map before RemapReferences reads it, or references to the cell itself would have no
    // copy to move to.
    UiDataStorageNodeCell& Clone(std::string identifier) {
        ReferenceMap map;
        auto& clone = asset->AddNode(map, cell, std::move(identifier));
        map.AddMapping(cell, clone);
        clone.RemapReferences(map);
        return clone;
    }
};

TEST_F(ContainerNodesTest, ACellClonesItsComponentsDepthFirstUnderOneIdentifier) {
    asset->Initialise(nullptr);
    UiDataStorageNodeCell& clone = Clone("7");
    // The argument is the template, not the copy: a clone finds its own component by the node it
    // was made from.
    auto* nameClone = clone.FindNode<UiDataStorageNodeLabel>(&name);
    ASSERT_NE(nameClone, nullptr);
    EXPECT_NE(nameClone, &name);
    EXPECT_EQ(nameClone->GetDisplayName(), "name[7]");
    auto* innerClone = clone.FindNode<UiDataStorageNodeCell>(&Node<UiDataStorageNode>(*asset, "inner"));
    ASSERT_NE(innerClone, nullptr);
    auto* badgeClone = innerClone->FirstComponent<UiDataStorageNodeTitle>();
    EXPECT_EQ(badgeClone->GetDisplayName(), "badge[7]");
    // The next reference now leads to the cloned count, so the copied labels are linked to each
    // other and not to the template row.
    EXPECT_EQ(nameClone->next.Get(), clone.FindNode<UiDataStorageNodeLabel>(&Node<UiDataStorageNode>(*asset, "count")));
    EXPECT_EQ(badgeClone->outside.Get(), &name) << "an unmarked reference keeps the template";
    EXPECT_EQ(cell.components.at(0).Get(), &name) << "the template is unchanged";

    EXPECT_EQ(clone.FindNodes<UiDataStorageNodeLabel>().size(), 2u);
    EXPECT_EQ(clone.FindNodes<UiDataStorageNodeLabel>(&name).size(), 1u);
    // Null cannot stand for "any label" here. The error directs the caller to FindNodes<>, which
    // may be called without a template.
    EXPECT_THAT([&] { clone.FindNode<UiDataStorageNodeLabel>(nullptr); }, Fails<ArgumentError>("use FindNodes<>"));

    // A Ref tests false once its node is destroyed. The badge belongs to the inner cell, so this
    // follows the removal through two levels.
    const Ref<UiDataStorageNode> badgeRef = badgeClone;
    asset->RemoveNode(TypeOf<UiDataStorageNodeCell>(), clone);
    EXPECT_FALSE(badgeRef) << "removed with the cells that own it";
    // The two left are the template labels name and count, as both of their copies went with the
    // cell.
    EXPECT_EQ(asset->NodeMap().At("UiDataStorageNodeLabel").size(), 2u);
    asset->Shutdown();
}

TEST_F(ContainerNodesTest, AListRaisesItsFlagsOnEveryChangeAndKeepsItsOrder) {
    asset->Initialise(nullptr);
    auto& first = Clone("a");
    auto& second = Clone("b");
    list.AddNode(first, false);
    // The second argument adds the node as disabled, so second is in the list and in the disabled
    // set as well.
    list.AddNode(second, true);
    const std::vector<Ref<UiDataStorageNode>>* nodes = nullptr;
    const OrderedSet<Ref<UiDataStorageNode>>* disabled = nullptr;
    EXPECT_TRUE(list.AcquireModifiedList(nodes));
    // The first read cleared the flag, so this one reports no change, yet the pointer can still be
    // used.
    EXPECT_FALSE(list.AcquireModifiedList(nodes));
    EXPECT_THAT(*nodes, ElementsAre(&first, &second));
    EXPECT_TRUE(list.AcquireModifiedDisableMap(disabled));
    EXPECT_THAT(disabled->Items(), ElementsAre(&second));

    EXPECT_FALSE(list.DisableNode(second));
    EXPECT_FALSE(list.EnableNode(first));
    EXPECT_FALSE(list.AcquireModifiedDisableMap(disabled)) << "nothing changed";

    UiDataStorageNodeListOrder& order = Require(list.Order());
    order.Sort([](UiDataStorageNode&, UiDataStorageNode&) { return 0; });
    EXPECT_EQ(order.GetIndex(first), 0) << "equal nodes keep their places";
    // Comparing right with left sorts in descending order, so "b" comes before "a" and second
    // moves to index 0.
    order.Sort([](UiDataStorageNode& left, UiDataStorageNode& right) {
        return right.CustomIdentifier()->compare(*left.CustomIdentifier());
    });
    EXPECT_EQ(order.GetIndex(second), 0);
    EXPECT_EQ(order.GetIndex(cell), -1);
    EXPECT_TRUE(order.AcquireModified());

    list.RemoveNode(second);
    // The pointer was obtained before the removal and shows the change, so it refers to the list's
    // own set and not to a copy.
    EXPECT_TRUE(disabled->empty());
    EXPECT_EQ(order.GetIndex(second), -1);
    list.RemoveAll();
    EXPECT_TRUE(list.AcquireModifiedList(nodes));
    EXPECT_TRUE(nodes->empty());
    EXPECT_FALSE(first.IsDestroyed()) << "the clones stay in the asset";
    asset->Shutdown();
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
