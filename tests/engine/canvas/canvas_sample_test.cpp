/*
 * Loads the canvas scene at three screen shapes, draws its list with both the software raster and
 * the real renderer, and saves a picture from each. Once drawn, the panel is updated again without
 * changes, and that update must neither allocate nor rebuild anything.
 */
#include <gtest/gtest.h>

#include "allocations/allocations.h"
#include "draw_list_raster.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/recycling_list.h"
#include "engine/platform/input.h"
#include "engine/render/renderer.h"
#include "engine/scene/scenes.h"
#include "support/engine_test.h"

namespace {

using namespace Engine;

class CanvasSampleTest : public Testing::EngineTest {};

TEST_F(CanvasSampleTest, ThePanelDrawsInFewBatchesAtEveryScreenShapeAndRestsWhenNothingChanges) {
    for (const Vector2& screen : {Vector2(540, 960), Vector2(1080, 2400), Vector2(1280, 720)}) {
        Restart();
        App().Service<Input>().SetScreen(screen, 320);
        ASSERT_NE(App().GetScenes().Load("canvas"), nullptr);
        Step(3);
        const UiDrawList& list = App().Service<Renderer>().Ui();
        EXPECT_LE(list.batches.size(), 20u) << screen.x;
        // At least 200 triangles must be there, so an empty panel cannot pass by its low batch
        // count.
        EXPECT_GT(list.indices.size(), 600u);

        Testing::DrawListRaster raster(static_cast<int>(screen.x), static_cast<int>(screen.y),
                                       Colour(0.55f, 0.8f, 0.37f));
        raster.Draw(list);
        raster.WritePng(Testing::PictureFile(fmt::format("canvas_{}x{}.png", screen.x, screen.y)));
        // The real renderer, without a window, draws the same list.
        Renderer& renderer = App().Service<Renderer>();
        renderer.AttachSurfaceless(static_cast<int>(screen.x), static_cast<int>(screen.y));
        renderer.DrawNow();
        EXPECT_LE(renderer.Stats().drawCalls, 20);
        RecordProperty(fmt::format("drawCalls{}x{}", screen.x, screen.y), renderer.Stats().drawCalls);
        renderer.WriteScreenshot(Testing::PictureFile(fmt::format("canvas_gl_{}x{}.png", screen.x, screen.y)));
        renderer.Detach();

        // Held as a copy, because a reference could follow the counters as they change and make
        // the comparison below meaningless.
        const CanvasSystem::Statistics before = CanvasSystem::Of().Stats();
        Step(2);
        // Read right before the update, so allocations made by the steps above are not counted.
        const std::uint64_t allocations = Tools::ThreadAllocations();
        CanvasSystem::Of().Update();
        EXPECT_EQ(Tools::ThreadAllocations(), allocations) << "an unchanged panel allocates nothing";
        const CanvasSystem::Statistics& after = CanvasSystem::Of().Stats();
        EXPECT_EQ(after.meshBuilds, before.meshBuilds);
        EXPECT_EQ(after.layoutRebuilds, before.layoutRebuilds);
        EXPECT_EQ(after.drawListBuilds, before.drawListBuilds);
    }
}

}  // namespace
