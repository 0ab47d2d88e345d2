/*
 * Checks that a list node is shown as one copy of a template object per row. The asset holds the
 * list, its order and a template cell, and the scene names those rows as "test/rows#items" and the
 * like. Tests add, hide, remove and sort rows on the data side, step the frame and compare the
 * names that the copies display.
 */
#include "ui/widgets/lists/list_populators.h"

#include <string>
#include <vector>

#include "engine/canvas/text.h"
#include "support/engine_test.h"
#include "ui/model/nodes/text_nodes.h"
#include "ui/widgets/register_types.h"
#include "ui/widgets/text/text_populators.h"

namespace Kelvane::Ui::Testing {
namespace {

class ListPopulatorTest : public ::Testing::EngineTest {
protected:
    ListPopulatorTest() {
        RegisterUiWidgetTypes();
        AddFile("test/rows.yaml", R"(
!UiDataStorageAsset
rows:
  items: !List { element: cell, order: sorted }
  sorted: !ListOrder {}
  cell: !Cell { components: [name] }
  name: !RawText { text: template }
)");
        // The asset is loaded and initialised before the scene is built, since the scene's
        // populators refer to its rows. The destructor shuts it down again.
        asset = App().GetResources().Load<UiDataStorageAsset>("test/rows");
        asset->Initialise(nullptr);
        root = &Build(R"(
name: Rows
components:
  UiListPopulator: { listData: test/rows#items, element: Row:UiCellPopulator, order: . }
  UiListOrderPopulator: { orderData: test/rows#sorted }
children:
  - name: Row
    components: { UiCellPopulator: { cellData: test/rows#cell, cellElementList: [Name:UiRawTextPopulator] } }
    children:
      - name: Name
        components: { Text: {}, UiRawTextPopulator: { textData: test/rows#name, text: . } }
)");
        list = dynamic_cast<UiDataStorageNodeList*>(asset->FindRow("items"));
        populator = root->GetComponent<UiListPopulator>();
    }
    ~ListPopulatorTest() override { asset->Shutdown(); }

    /// A row as game code makes one, its name shown in its copy.
    UiDataStorageNodeCell& AddRow(const std::string& identifier, const std::string& name, bool hidden = false) {
        ReferenceMap map;
        auto& cell = *dynamic_cast<UiDataStorageNodeCell*>(asset->FindRow("cell"));
        auto& clone = asset->AddNode(map, cell, identifier);
        // Pairs the template cell with its clone before the remap, which turns references to
        // mapped nodes into references to their clones. The component is looked up after that, so
        // the name lands on this row's own text node and not on the one all rows were cloned from.
        map.AddMapping(cell, clone);
        clone.RemapReferences(map);
        clone.FirstComponent<UiDataStorageNodeRawText>()->text.SetValue(name);
        list->AddNode(clone, hidden);
        return clone;
    }

    /// The names that the copies show, in sibling order; a hidden copy has not run yet.
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (SceneObject* child : root->Children()) {
            auto* name = child->Find("Name") ? child->Find("Name")->GetComponent<Text>() : nullptr;
            // The template is called "Row" like its copies, so it is told apart by pointer. While
            // row is null it would be listed as well, which is why each test sets row first.
            if (!name || child->Name() != "Row" || child == row) continue;
            names.push_back(child->ActiveSelf() ? name->GetText() : "hidden");
        }
        return names;
    }

    std::shared_ptr<UiDataStorageAsset> asset;
    SceneObject* root = nullptr;
    SceneObject* row = nullptr;
    UiDataStorageNodeList* list = nullptr;
    UiListPopulator* populator = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(ListPopulatorTest, ACopyPerRowInListOrderEachShowingItsOwnNodes) {
    // Looked up before the first frame and before rows are added, when the template is the one
    // child of that name.
    row = root->Find("Row");
    Step();
    EXPECT_FALSE(row->ActiveSelf()) << "the template hides";
    UiDataStorageNodeCell& sword = AddRow("0", "Sword");
    UiDataStorageNodeCell& shield = AddRow("1", "Shield");
    AddRow("2", "Bow", true);
    Step(2);
    EXPECT_EQ(Shown(), (Names{"Sword", "Shield", "hidden"}));
    // Remembers the object itself, so that the check after the removal can tell a kept copy from
    // one rebuilt with the same text.
    SceneObject& kept = populator->ElementOf(sword)->GetObject();

    list->RemoveNode(shield);
    Step(2);
    EXPECT_EQ(Shown(), (Names{"Sword", "hidden"}));
    EXPECT_EQ(&populator->ElementOf(sword)->GetObject(), &kept) << "the others stay as they are";
    // The hidden row has a copy and counts: Sword and Bow remain.
    EXPECT_EQ(populator->ElementCount(), 2u);

    // With Shield removed the list holds Sword at 0 and Bow at 1, so this shows Bow.
    list->EnableNode(*list->NodeList()[1]);
    Step();
    EXPECT_EQ(Shown(), (Names{"Sword", "Bow"}));
    // The locators are keyed by the identifier given to AddRow(), so Bow is found under "2"
    // although it is second in the list.
    auto locators = populator->GetLocators();
    ASSERT_EQ(locators.size(), 2u);
    EXPECT_EQ(locators.At("2")->Id(), "2");
    EXPECT_TRUE(locators.At("2")->Active());

    // This node was never added to the list, so the populator hears of a node it has no copy for.
    auto stray = MakeAsset<UiDataStorageNodeRawText>();
    list->DisableNode(*stray);
    Step();
    EXPECT_EQ(Shown(), (Names{"Sword", "Bow"})) << "a hidden node without a copy is passed over";

    list->RemoveAll();
    Step(2);
    EXPECT_TRUE(Shown().empty());
    // Emptying the list leaves the template in place and still hidden.
    EXPECT_FALSE(row->ActiveSelf());
}

TEST_F(ListPopulatorTest, TheOrderNodeArrangesTheCopies) {
    row = root->Find("Row");
    Step();
    for (const char* name : {"b", "c", "a"}) AddRow(name, name);
    Step();
    auto& order = *dynamic_cast<UiDataStorageNodeListOrder*>(asset->FindRow("sorted"));
    // The result works like that of compare(): negative puts left first, zero means equal. The
    // identifiers are dereferenced unchecked because AddRow() gave one to every row here.
    order.Sort([](UiDataStorageNode& left, UiDataStorageNode& right) {
        return left.CustomIdentifier()->compare(*right.CustomIdentifier());
    });
    Step();
    EXPECT_EQ(Shown(), (Names{"a", "b", "c"}));
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
