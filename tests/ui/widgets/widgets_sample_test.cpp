#include <gtest/gtest.h>

#include "engine/canvas/controls.h"
#include "engine/scene/scenes.h"
#include "support/canvas_test.h"
#include "ui/widgets/page_snap.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

class WidgetsSampleTest : public ::Testing::CanvasTest {
protected:
    WidgetsSampleTest() { RegisterUiWidgetTypes(); }
};

TEST_F(WidgetsSampleTest, ThePagedSectionOpensWhereItsNodeSaysAndSnapsToWhereThePlayerFlicks) {
    Scene* scene = App().GetScenes().Load("widgets");
    ASSERT_NE(scene, nullptr);
    Step(3);
    SceneObject* strip = nullptr;
    for (SceneObject* root : scene->Roots()) strip = strip ? strip : root->Find("Panel/Pages/Strip");
    ASSERT_NE(strip, nullptr);
    ScrollViewPageSnap& snap = *strip->GetComponent<ScrollViewPageSnap>();
    EXPECT_EQ(snap.PageCount(), 3);
    EXPECT_EQ(snap.ActivePage(), 1) << "the node's page";
    Wait(2);

    // The sound toggle on that page starts ticked from its node; a tap clears it.
    SceneObject& sound = *strip->Find("Content/Controls/Options/Sound");
    EXPECT_TRUE(sound.GetComponent<Toggle>()->IsOn());
    Tap(CentreOf(sound));
    EXPECT_FALSE(sound.GetComponent<Toggle>()->IsOn());

    const Vector2 centre = CentreOf(*strip);
    Drag(centre + Vector2(150, 0), centre - Vector2(150, 0), 4);
    Wait(2);
    EXPECT_EQ(snap.ActivePage(), 2);
    EXPECT_TRUE(snap.finished);
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
