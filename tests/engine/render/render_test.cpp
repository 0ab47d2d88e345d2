/*
 * Sets up a 64 by 64 picture without a window, seen by one orthographic camera, and turns what is
 * drawn into colours a test can compare. Types are registered before the renderer is fetched and
 * the camera made. PixelAfterDrawing refreshes the stored pixels, and Pixel reads that copy until
 * the next refresh.
 */
#include "engine/render/render_test.h"

namespace Testing {

using namespace Engine;

namespace {

Camera& MakeCamera() {
    SceneObject& object = SceneObject::Create("Camera");
    object.SetPosition({0, 0, -10});
    Camera& camera = object.AddComponent<Camera>();
    camera.orthographicSize = 2;
    camera.background = RenderTest::background;
    return camera;
}

}  // namespace

RenderTest::RenderTest() : renderer((Engine::RegisterTypes(), app->Service<Renderer>())), camera(MakeCamera()) {
    renderer.AttachSurfaceless(size, size);
}

MeshRenderer& RenderTest::AddBox(Vector3 position, Vector3 boxSize, Colour colour) {
    MeshBuilder builder;
    builder.colour = colour;
    builder.BevelledBox(boxSize, 0.02f);
    SceneObject& object = SceneObject::Create("Box");
    object.SetPosition(position);
    MeshRenderer& meshRenderer = object.AddComponent<MeshRenderer>();
    meshRenderer.mesh = MakeAsset<Mesh>(builder.Take());
    return meshRenderer;
}

Colour RenderTest::PixelAfterDrawing(int x, int y) {
    renderer.DrawNow();
    pixels = renderer.ReadPixels();
    return Pixel(x, y);
}

Colour RenderTest::Pixel(int x, int y) const {
    // Rows follow each other from the bottom: (48, 32) is entry 32 * 64 + 48 = 2096.
    const std::uint32_t packed = pixels.at(static_cast<std::size_t>(y * size + x));
    const auto channel = [&](int index) { return static_cast<float>((packed >> (8 * index)) & 0xFF) / 255; };
    return {channel(0), channel(1), channel(2), channel(3)};
}

}  // namespace Testing
