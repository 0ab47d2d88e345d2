#include <gtest/gtest.h>

#include "draw_list_raster.h"
#include "engine/canvas/immediate_gui.h"
#include "engine/render/renderer.h"
#include "engine/scene/application.h"
#include "support/engine_test.h"

namespace {

using namespace Engine;

/// A GUI over its own list on a 400x300 screen, and a finger that is fed to it one frame at a time.
class ImmediateGuiTest : public Testing::EngineTest {
protected:
    static constexpr float height = 300;

    /// One frame with finger 0 at a point given from the top left, in that phase; `draw` runs in it.
    template <typename Draw>
    void Frame(Vector2 topLeft, TouchPhase phase, Draw draw) {
        std::vector<Touch> touches{Touch{0, {topLeft.x, height - topLeft.y}, {}, phase, 0}};
        gui.Begin(list, touches, height);
        draw();
        gui.End();
    }
    template <typename Draw>
    void Frame(Draw draw) {
        gui.Begin(list, {}, height);
        draw();
        gui.End();
    }

    ImmediateGui gui;
    UiDrawList list;
};

TEST_F(ImmediateGuiTest, AButtonAnswersTrueOnceForAPressThatBeganAndEndedOnIt) {
    const Rect rect{20, 20, 120, 40};
    int presses = 0;
    const auto button = [&] { presses += gui.Button(rect, {"Go"}, gui.skin.button) ? 1 : 0; };
    Frame({30, 30}, TouchPhase::Began, button);
    Frame({30, 30}, TouchPhase::Stationary, button);
    EXPECT_EQ(presses, 0);
    Frame({30, 30}, TouchPhase::Ended, button);
    Frame(button);
    Frame({30, 30}, TouchPhase::Ended, button);  // a lift with no press before it
    EXPECT_EQ(presses, 1);

    // Down elsewhere and up over the button, down on it and up elsewhere, and a disabled button: no press.
    Frame({300, 200}, TouchPhase::Began, button);
    Frame({30, 30}, TouchPhase::Ended, button);
    Frame({30, 30}, TouchPhase::Began, button);
    Frame({300, 200}, TouchPhase::Ended, button);
    const auto disabled = [&] {
        gui.enabled = false;
        button();
    };
    Frame({30, 30}, TouchPhase::Began, disabled);
    Frame({30, 30}, TouchPhase::Ended, disabled);
    EXPECT_EQ(presses, 1);
}

TEST_F(ImmediateGuiTest, AToggleFlipsOnEachPressAndTheListHoldsOnlyThisFramesDrawing) {
    bool on = false;
    const auto toggle = [&] { on = gui.Toggle({10, 100, 200, 40}, on, {"Sound"}, gui.skin.toggle); };
    Frame({20, 110}, TouchPhase::Began, toggle);
    Frame({20, 110}, TouchPhase::Ended, toggle);
    EXPECT_TRUE(on);
    const std::size_t onIndices = list.indices.size();
    Frame({20, 110}, TouchPhase::Began, toggle);
    Frame({20, 110}, TouchPhase::Ended, toggle);
    EXPECT_FALSE(on);
    // The mark is gone, and frames do not pile up in the list.
    const std::size_t offIndices = list.indices.size();
    EXPECT_LT(offIndices, onIndices);
    Frame(toggle);
    EXPECT_EQ(list.indices.size(), offIndices);
}

TEST_F(ImmediateGuiTest, MeasuringGrowsWithTheTextAndIncludesThePadding) {
    const GuiStyle& style = gui.skin.button;
    const Vector2 none = ImmediateGui::Measure(GuiContent::none, style);
    EXPECT_EQ(none, Vector2(style.padding.x + style.padding.z, style.padding.y + style.padding.w));
    const Vector2 shortText = ImmediateGui::Measure({"Go"}, style);
    const Vector2 longText = ImmediateGui::Measure({"Go further"}, style);
    EXPECT_GT(shortText.x, none.x);
    EXPECT_GT(shortText.y, none.y);
    EXPECT_GT(longText.x, shortText.x);
    EXPECT_EQ(longText.y, shortText.y);
    GuiStyle bigger = style;
    bigger.fontSize *= 2;
    EXPECT_GT(ImmediateGui::Measure({"Go"}, bigger).y, shortText.y);
}

TEST_F(ImmediateGuiTest, APanelOfControlsDraws) {
    bool on = true;
    Frame([&] {
        gui.Box({10, 10, 380, 280}, GuiContent::none, gui.skin.box);
        gui.Label({20, 20, 360, 40}, {"Settings"}, gui.skin.label);
        gui.Button({20, 70, 200, 50}, {"Collect"}, gui.skin.button);
        on = gui.Toggle({20, 130, 300, 44}, on, {"Music"}, gui.skin.toggle);
        gui.enabled = false;
        gui.Button({20, 190, 200, 50}, {"Locked"}, gui.skin.button);
    });
    Testing::DrawListRaster raster(400, 300, Colour(0.55f, 0.8f, 0.37f));
    raster.Draw(list);
    raster.WritePng(Testing::PictureFile("immediate_gui.png"));
    // The box's cream and the button's teal are where they were drawn (the raster counts rows from the bottom).
    EXPECT_GT(raster.At(30, 300 - 260).r, 0.9f);
    EXPECT_LT(raster.At(40, 300 - 95).r, 0.3f);
    EXPECT_GT(raster.At(40, 300 - 95).g, 0.6f);
    // The corners are rounded: the green behind shows at the box's very corner.
    EXPECT_LT(raster.At(11, 300 - 11).r, 0.7f);
}

TEST_F(ImmediateGuiTest, AnInstalledPassDrawsOverTheCanvasesEveryFrameWithoutPilingUp) {
    App().Service<Input>().SetScreen({400, 300}, 160);
    int passes = 0;
    bool sawCurrent = false;
    Connection pass = gui.Install([&] {
        ++passes;
        sawCurrent = ImmediateGui::Current() == &gui;
        ImmediateGui::Current()->Button({20, 20, 100, 40}, {"Go"}, gui.skin.button);
    });
    Step();
    const UiDrawList& drawn = App().Service<Renderer>().Ui();
    const std::size_t indices = drawn.indices.size();
    EXPECT_GT(indices, 6u);
    Step(3);
    EXPECT_EQ(passes, 4);
    EXPECT_TRUE(sawCurrent);
    EXPECT_EQ(drawn.indices.size(), indices);
    EXPECT_EQ(ImmediateGui::Current(), nullptr);
}

}  // namespace
