#pragma once

#include "engine/scene/component.h"

namespace Engine {

class Canvas;

/// Sets the scale factor of the root canvas on its object each frame, before layout. `Handle` is the step: override it
/// to scale by some other rule.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    BOOST_DESCRIBE_NESTED_ENUM(ScaleMode, ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize)
    /// How a screen of another shape than the reference is fitted: by a blend of width and height, or by growing or
    /// shrinking the canvas so that the whole reference shows.
    enum class MatchMode { MatchWidthOrHeight, Expand, Shrink };
    BOOST_DESCRIBE_NESTED_ENUM(MatchMode, MatchWidthOrHeight, Expand, Shrink)

    static void Describe(TypeBuilder<CanvasScaler>& type);

    CanvasScaler();

    /// Works out and sets the canvas's scale factor for a screen of that many pixels.
    virtual void Handle(Canvas& canvas, Vector2 screenSize);
    /// The scale factor the present settings give for that screen and density.
    float ScaleFor(Vector2 screenSize, float dpi) const;

    ScaleMode scaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    MatchMode matchMode = MatchMode::MatchWidthOrHeight;
    /// 0 matches the width, 1 the height, in between a blend in logarithms.
    float matchWidthOrHeight = 0;
    /// For constant physical size: the density that scale 1 stands for.
    float referenceDpi = 160;
    float referencePixelsPerUnit = 100;
};

}  // namespace Engine
