#pragma once

#include "engine/canvas/layout.h"
#include "engine/canvas/layout_groups.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "ui/widgets/fitting/screen_fitting.h"

namespace Kelvane::Ui {

/// The scale rule that the scaled layout components share: one side of a reference rectangle over the length at
/// which the scale is 1. Without a reference, unscaled, or with no target length, the scale is 1. It is worked out
/// anew at every use.
struct LayoutScale {
    enum class Mode { Unscaled, Width, Height };
    BOOST_DESCRIBE_NESTED_ENUM(Mode, Unscaled, Width, Height)

    float Scale() const;

    template <class T>
    static void DescribeFields(TypeBuilder<T>& type) {
        type.Field("referenceTransform", &T::referenceTransform)
            .Field("mode", &T::mode)
            .Field("targetSize", &T::targetSize);
    }

    Ref<RectTransform> referenceTransform;
    Mode mode = Mode::Unscaled;
    float targetSize = 0;
};

/// A layout element whose sizes are authored for the reference and answered scaled. Its fields keep the unscaled
/// numbers; an unset (negative) size stays negative.
class ScaledLayoutElement final : public LayoutElement, public LayoutScale {
public:
    static void Describe(TypeBuilder<ScaledLayoutElement>& type);

    float MinWidth() const override { return minWidth * Scale(); }
    float MinHeight() const override { return minHeight * Scale(); }
    float PreferredWidth() const override { return preferredWidth * Scale(); }
    float PreferredHeight() const override { return preferredHeight * Scale(); }
    void SetMinWidth(float value);
    void SetMinHeight(float value);
    void SetPreferredWidth(float value);
    void SetPreferredHeight(float value);
};

/// A row whose spacing is `unscaledSpacing` times the scale, set afresh at every layout.
class ScaledHorizontalLayoutGroup final : public HorizontalLayoutGroup, public LayoutScale {
public:
    static void Describe(TypeBuilder<ScaledHorizontalLayoutGroup>& type);
    void CalculateLayoutInputHorizontal() override;

    float unscaledSpacing = 0;
};

class ScaledVerticalLayoutGroup final : public VerticalLayoutGroup, public LayoutScale {
public:
    static void Describe(TypeBuilder<ScaledVerticalLayoutGroup>& type);
    void CalculateLayoutInputHorizontal() override;

    float unscaledSpacing = 0;
};

/// A grid whose cell size and spacing are the unscaled ones times the scale.
class ScaledGridLayoutGroup final : public GridLayoutGroup, public LayoutScale {
public:
    static void Describe(TypeBuilder<ScaledGridLayoutGroup>& type);
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;

    Vector2 unscaledCellSize{100, 100};
    Vector2 unscaledSpacing{0, 0};

private:
    void ApplyScale();
};

/// A text whose size is `targetFontSize` times the scale, cut to a whole number, after each layout pass.
class ScaledText final : public Text, public LayoutScale {
public:
    static void Describe(TypeBuilder<ScaledText>& type);
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    /// Takes a new target and shows it at once, scaled, without waiting for the next layout.
    void SetTargetFontSize(int value);

    int targetFontSize = 0;

private:
    void ApplyScale();
};

/// Our distance-field text, sized from its targets times the scale just before its mesh is built: the auto-size
/// range when it sizes itself, else the size. A target left at 0 takes the size it was authored with.
class ScaledMeshText final : public KelvaneMeshText, public LayoutScale {
public:
    static void Describe(TypeBuilder<ScaledMeshText>& type);
    void OnWake() override;
    /// Takes a new target; the mesh is built again with it.
    void SetTargetFontSize(float value);

    float targetFontSize = 0, targetFontMinimumSize = 0, targetFontMaximumSize = 0;

protected:
    void PopulateMesh(UiMesh& mesh) override;
};

void RegisterScaledLayout();

}  // namespace Kelvane::Ui
