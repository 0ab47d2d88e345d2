/*
 * Loads a whole scene into a renderer without a window, steps it, and checks crowd movement,
 * culling and drawing costs. The counters are read after the steps, so they reflect frames already
 * drawn.
 */
#include <gtest/gtest.h>

#include "engine/render/crowd.h"
#include "engine/render/render_test.h"
#include "engine/render/walker.h"
#include "engine/scene/scenes.h"

namespace Testing {
namespace {

using namespace Engine;

class RenderSampleTest : public EngineTest {
protected:
    RenderSampleTest() { app->Service<Renderer>().AttachSurfaceless(540, 960); }
};

TEST_F(RenderSampleTest, TheCampusLoadsWithItsCrowdAndDrawsInFewCalls) {
    Scene* scene = app->GetScenes().Load("render");
    ASSERT_NE(scene, nullptr);
    Step(2);
    Renderer& renderer = app->Service<Renderer>();
    const Crowd* crowd = nullptr;
    // Keeps the first crowd found among the roots.
    for (SceneObject* root : scene->Roots()) crowd = crowd ? crowd : root->GetComponent<Crowd>();
    ASSERT_NE(crowd, nullptr);
    const std::vector<Walker*> walkers = crowd->GetComponentsInChildren<Walker>();
    ASSERT_EQ(walkers.size(), 500u);
    // Held by value, so it still has the old position after the steps below.
    const Vector3 before = walkers[0]->GetObject().Position();
    Step(30);
    EXPECT_GT(glm::distance(walkers[0]->GetObject().Position(), before), 0.3f);

    // The first view holds the bus stop and the gatehouse; what lies beyond the camera is culled.
    const auto visible = [&](std::string_view name) {
        for (SceneObject* root : scene->Roots()) {
            if (root->Name() == name) return root->GetComponent<MeshRenderer>()->IsVisible();
        }
        // Without this failure, a misspelt or removed object would pass the check that expects an
        // invisible one.
        ADD_FAILURE() << "no object " << name;
        return false;
    };
    EXPECT_TRUE(visible("BusStop"));
    EXPECT_TRUE(visible("Booth west 1"));
    EXPECT_FALSE(visible("Flag 1"));
    // With 500 walkers in the scene, one call for each visible object could easily exceed this
    // limit.
    EXPECT_LE(renderer.Stats().drawCalls, 150);
    EXPECT_GT(renderer.Stats().triangles, 40'000);
    EXPECT_EQ(renderer.ShadowRedraws(), 1) << "walkers throw no shadow, so the map is drawn once";
}

}  // namespace
}  // namespace Testing
