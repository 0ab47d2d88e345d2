#pragma once

#include <memory>

#include "engine/render/draw_passes.h"
#include "engine/scene/component.h"

namespace Engine {

class Texture;

/// A view of the world from its object, which looks along its forward axis. Cameras draw from the lowest `depth` up,
/// each over the last, and then the interface is drawn over all. Screen points are pixels from the bottom left of the
/// renderer's screen (or of the target texture); viewport points run from 0 to 1 across the camera's own rectangle.
/// The z of a point is its distance in front of the camera along its forward axis.
class Camera final : public Component {
public:
    enum class Projection { Orthographic, Perspective };
    BOOST_DESCRIBE_NESTED_ENUM(Projection, Orthographic, Perspective)
    enum class Clear { Colour, Depth, Nothing };
    BOOST_DESCRIBE_NESTED_ENUM(Clear, Colour, Depth, Nothing)

    static void Describe(TypeBuilder<Camera>& type);

    /// The camera tagged "MainCamera", else the enabled one of lowest depth that draws to the screen; or null.
    static Camera* Main();

    /// Pixels of the screen or the target that it draws into.
    Rect PixelRect() const;
    float Aspect() const;
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;
    Matrix4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }
    /// Whether it draws objects of that layer.
    bool Draws(int layer) const { return (cullingMask >> layer) & 1u; }
    /// Whether any part of the box lies inside the view.
    bool Sees(const Bounds& box) const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    /// From the near plane, through the point.
    Ray ViewportPointToRay(Vector2 viewport) const;
    Ray ScreenPointToRay(Vector2 screen) const;

    /// Takes the lens of a `CameraBrain` on its object while the brain follows a live virtual camera. The renderer
    /// calls it every frame, after the rig has placed the brain.
    void TakeLensFromBrain();

    /// For a camera with `onDemand`: draws it in the next frame that is drawn.
    void Render() { renderRequested = true; }
    /// Whether it draws in this frame; clears a request.
    bool TakeTurn();

    void OnEnabled() override;
    void OnDisabled() override;

    Projection projection = Projection::Orthographic;
    float orthographicSize = 10;  ///< Half the height of the view, in metres.
    float fieldOfView = 40;       ///< Vertical, in degrees.
    float nearPlane = 0.3f, farPlane = 500;
    int depth = 0;
    /// A bit for each object layer; 0 draws no world at all.
    std::uint32_t cullingMask = 0xFFFFFFFF;
    /// Of the screen or target, from 0 to 1.
    Rect viewport{0, 0, 1, 1};
    Clear clear = Clear::Colour;
    Colour background{0.55f, 0.8f, 0.37f};
    /// Drawn into this in place of the screen; shown by the interface or a material.
    std::shared_ptr<Texture> targetTexture;
    /// Draws only after `Render`.
    bool onDemand = false;

private:
    Vector2 TargetSize() const;
    bool renderRequested = false;
};

}  // namespace Engine
