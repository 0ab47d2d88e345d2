/*
 * Checks the layout and input of the GUI elements by running whole passes on a fixed screen and
 * reading back the rectangles and the change answer. Each test fills a group with elements and
 * hands it to the fixture, whose pass feeds at most one finger to the immediate GUI, renders the
 * root and closes the pass. A tap is two such passes, and the GUI lives as long as the fixture,
 * which lets a press span both. The last test runs no pass and reads the calculated rectangles
 * directly.
 */
#include <gtest/gtest.h>

#include "support/engine_test.h"
#include "ui/model/gui/gui_kit.h"

namespace {

using namespace Kelvane::Gui;
using Engine::ImmediateGui;
using Engine::TouchPhase;

/// A GUI pass over its own list, on a 400x300 screen, with finger 0 at a point from the top left.
class GuiKitTest : public Testing::EngineTest {
protected:
    bool Pass(BaseGuiElement& root, Rect area, std::optional<Vector2> finger = {}, TouchPhase phase = {}) {
        std::vector<Engine::Touch> touches;
        // The caller's y counts down from the top and a touch's counts up from the bottom, so y 10
        // becomes 290 on the 300 high screen.
        if (finger) touches.push_back({0, {finger->x, 300 - finger->y}, {}, phase, 0});
        gui.Begin(list, touches, 300);
        const bool changed = root.Render(area);
        gui.End();
        return changed;
    }
    void Tap(BaseGuiElement& root, Rect area, Vector2 at) {
        Pass(root, area, at, TouchPhase::Began);
        Pass(root, area, at, TouchPhase::Ended);
    }

    ImmediateGui gui;
    Engine::UiDrawList list;
};

TEST_F(GuiKitTest, AGroupWhoseElementsChangedIsLaidOutAgainBeforeDrawing) {
    GuiElementVerticalGroup root;
    GuiElementLabel::Create(root, "Title");
    GuiPositioning area(0, 0, 400, 300);
    root.CalculateBounds(area);
    ASSERT_EQ(root.ElementBounds().size(), 1u);

    int presses = 0;
    GuiElementButton::Create(root, "Press", [&] { ++presses; });
    // No second CalculateBounds call comes before this pass, so the two rectangles read below can
    // only come from the pass itself.
    Pass(root, {0, 0, 400, 300});
    ASSERT_EQ(root.ElementBounds().size(), 2u);
    const Rect button = root.ElementBounds()[1];
    EXPECT_EQ(button.y, root.ElementBounds()[0].height);
    EXPECT_GT(root.Bounds().height, root.ElementBounds()[0].height);

    Tap(root, {0, 0, 400, 300}, button.Centre());
    EXPECT_EQ(presses, 1);
    root.Reset();
    EXPECT_FALSE(Pass(root, {0, 0, 400, 300}));
}

TEST_F(GuiKitTest, AChangedToggleKeepsAnsweringTrueUntilItsOwnerClearsTheFlag) {
    int groupChanges = 0;
    std::vector<bool> announced;
    GuiElementVerticalGroup root([&] { ++groupChanges; });
    auto toggle = GuiElementToggle::Create(root, "Sound", false, [&](bool value) { announced.push_back(value); });
    GuiPositioning area(0, 0, 400, 300);
    root.CalculateBounds(area);
    EXPECT_FALSE(Pass(root, {0, 0, 400, 300}));

    Tap(root, {0, 0, 400, 300}, root.ElementBounds()[0].Centre());
    EXPECT_TRUE(toggle->Value());
    EXPECT_EQ(announced, std::vector<bool>{true});
    EXPECT_TRUE(Pass(root, {0, 0, 400, 300}));
    EXPECT_TRUE(Pass(root, {0, 0, 400, 300}));
    EXPECT_EQ(announced.size(), 1u);
    // At least one call for the tap and one for each of the two passes after it, as the flag is
    // still set.
    EXPECT_GE(groupChanges, 3);

    toggle->SetValueHasChanged(false);
    EXPECT_FALSE(Pass(root, {0, 0, 400, 300}));
    toggle->SetValue(true);  // equal: nothing
    EXPECT_FALSE(toggle->ValueHasChanged());
}

TEST_F(GuiKitTest, AlignmentAndPaddingShapeTheRectangles) {
    // A fixed width holds whatever the content measures; without alignment an element takes the remaining width.
    GuiElementHorizontalGroup row(GuiFormat(GuiContent::none, std::nullopt, 5, 7, 3, 2));
    GuiElementLabel::Create(
        row, GuiFormat("A much longer text than fits", std::nullopt, 1, 0, 1, 0, GuiAlignment::FixedWidth(120)));
    GuiElementLabel::Create(row, GuiFormat("x", std::nullopt, 1, 0, 1, 0, GuiAlignment::FixedWidth(120)));
    GuiElementSpacing::CreateDefault(row);
    GuiElementLabel::Create(row, "rest");
    GuiPositioning area(10, 20, 400, 100);
    const Rect bounds = row.CalculateBounds(area);

    const auto& r = row.ElementBounds();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].width, 120);
    EXPECT_EQ(r[1].width, 120);
    // The area starts at 10, 20 and the paddings are top 5, left 7, bottom 3 and right 2, so the
    // content starts at 17, 25.
    EXPECT_EQ(r[0].x, 17);
    EXPECT_EQ(r[0].y, 25);
    EXPECT_EQ(r[1].x, 137);
    EXPECT_EQ(r[2].x, 257);
    EXPECT_EQ(r[2].width, 4);
    EXPECT_EQ(r[3].x, 261);
    // This comes to 147, so the element ends at 408 and the right padding of 2 closes the row at
    // 410, the area's own right edge.
    EXPECT_EQ(r[3].width, 400 - 7 - 2 - 120 - 120 - 4);
    EXPECT_EQ(bounds.x, 10);
    EXPECT_EQ(bounds.x + bounds.width, r[3].x + r[3].width + 2);
    EXPECT_EQ(bounds.y + bounds.height, r[0].y + r[0].height + 3);

    EXPECT_EQ(GuiAlignment::FixedHeight(30).CalculateWidth(77), 77);
    EXPECT_EQ(GuiAlignment::FixedHeight(30).CalculateHeight(77), 30);
    EXPECT_EQ(GuiFormat("t").padding.top, GuiFormat::defaultPadding.top);
    EXPECT_EQ(GuiFormat::Button().padding.top, 0);

    GuiPositioning indented(0, 0, 100, 50);
    // The levels jump up and down: each indent of 10 is counted from the original left edge, not
    // added to the one before.
    for (const auto& [level, x] : {std::pair{2, 20.f}, {1, 10.f}, {3, 30.f}, {0, 0.f}}) {
        indented.SetIndentLevel(level);
        EXPECT_EQ(indented.Position().x, x) << "at level " << level;
        EXPECT_EQ(indented.Position().width, 100 - x) << "at level " << level;
    }
    indented.SetIndentLevel(2);
    indented.Reset();
    EXPECT_EQ(indented.Position(), (Rect{0, 0, 100, 50}));
}

}  // namespace
