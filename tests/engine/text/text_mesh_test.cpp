/*
 * Checks the world-space triangles a TextMesh builds from its layout, and then what the renderer
 * makes of them on screen. AddText makes a red sign, and RedPixels draws a frame and counts the
 * pixels that colour reaches, so visibility becomes a number to compare. Changes of pose or layer
 * are followed by a Step before they are checked.
 */
#include "engine/text/text_mesh.h"

#include <gtest/gtest.h>

#include "engine/render/render_test.h"

namespace Testing {
namespace {

using namespace Engine;

class TextMeshTest : public RenderTest {
protected:
    TextMesh& AddText(std::string text) {
        SceneObject& object = SceneObject::Create("Sign");
        TextMesh& mesh = object.AddComponent<TextMesh>();
        mesh.SetText(std::move(text));
        mesh.SetAnchor(TextAnchor::MiddleCentre);
        mesh.SetColour(Colour(1, 0, 0));
        mesh.SetStyle(TextStyle::Bold);
        return mesh;
    }

    // The limits leave out the blue and green boxes of the tests as well as edge pixels blended
    // too far with what is behind them.
    int RedPixels() {
        renderer.DrawNow();
        pixels = renderer.ReadPixels();
        int count = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const Colour colour = Pixel(x, y);
                if (colour.r > 0.8f && colour.g < 0.3f && colour.b < 0.3f) ++count;
            }
        }
        return count;
    }
};

TEST_F(TextMeshTest, ATextStandsInItsObjectsPlaneByItsAnchorAndFollowsItsPose) {
    TextMesh& sign = AddText("HI");
    sign.SetCharacterSize(2);
    const WorldGlyphs& glyphs = sign.Glyphs();
    // Two glyphs of two triangles with three corners each make 12 vertices.
    ASSERT_EQ(glyphs.triangles.size(), 12u) << "two glyphs of two triangles";
    // A pixel is a fifth of a metre at size 2; the block is centred on the origin.
    const TextLayout& layout = sign.Layout();
    EXPECT_NEAR(glyphs.bounds.centre.x, 0, 0.2f);
    // Layout pixels become metres by dividing by 5, so 50 pixels of text would be 10 metres wide.
    EXPECT_NEAR(glyphs.bounds.size.x, (layout.glyphs[1].max.x - layout.glyphs[0].min.x) / 5, 0.01f);
    EXPECT_EQ(glyphs.bounds.size.z, 0);

    sign.GetObject().SetPosition({3, 1, 2});
    Step();
    EXPECT_NEAR(sign.Glyphs().bounds.centre.x, 3, 0.2f) << "placed again once the object moved";
    EXPECT_NEAR(sign.Glyphs().bounds.centre.z, 2, 1e-4f);
}

TEST_F(TextMeshTest, TheRendererDrawsItAmongTheWorldBehindWhatStandsInFront) {
    TextMesh& sign = AddText("HH");
    sign.SetFontSize(16);
    sign.SetStyle(TextStyle::Bold | TextStyle::Underline);
    AddBox({0, 0, 1}, Vector3(5, 5, 0.5f), {0.1f, 0.1f, 0.9f});
    Step();
    const int shown = RedPixels();
    EXPECT_GT(shown, 150) << "over the box behind it";

    MeshRenderer& front = AddBox({0, 0, -1}, Vector3(5, 5, 0.5f), {0.1f, 0.9f, 0.1f});
    EXPECT_EQ(RedPixels(), 0) << "hidden by the box in front";
    // The box has to go first, or it would go on hiding the sign and the next count would be 0
    // whatever the layer did.
    front.GetObject().SetActive(false);
    // Clears bit 5 alone, so the camera still draws the other layers.
    camera.cullingMask = ~(1u << 5);
    sign.GetObject().SetLayer(5);
    Step();
    EXPECT_EQ(RedPixels(), 0) << "on a layer the camera leaves out";
    camera.cullingMask = ~0u;
    sign.SetEnabled(false);
    EXPECT_EQ(RedPixels(), 0) << "disabled";
    sign.SetEnabled(true);
    EXPECT_EQ(RedPixels(), shown);
}

}  // namespace
}  // namespace Testing
