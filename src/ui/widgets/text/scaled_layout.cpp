/*
 * Applies one shared scale rule to layout elements, layout groups and texts. Each class keeps its
 * authored numbers in fields of their own or answers them scaled on reading, so the scale never
 * compounds over repeated passes. The groups write their scaled values before the base class
 * calculates, the plain text after it, and the mesh text just before its mesh is built.
 */
#include "ui/widgets/text/scaled_layout.h"

#include <cmath>

namespace Kelvane::Ui {

float LayoutScale::Scale() const {
    const RectTransform* reference = referenceTransform.Get();
    if (!reference || targetSize == 0) return 1;
    float side = 0;
    switch (mode) {
        case Mode::Width: side = reference->Size().x; break;
        case Mode::Height: side = reference->Size().y; break;
        default: return 1;
    }
    // A reference 960 wide with a target of 1920 gives 0.5. A side of 0 gives 0, not 1; the
    // fallback below is for results that are infinite or not a number.
    const float scale = side / targetSize;
    return std::isfinite(scale) ? scale : 1;
}

void ScaledLayoutElement::Describe(TypeBuilder<ScaledLayoutElement>& type) {
    type.Base<LayoutElement>();
    DescribeFields(type);
}

void ScaledLayoutElement::SetMinWidth(float value) {
    // The setter takes both sides, so the other one is passed as the raw field. MinHeight() would
    // be wrong here: at scale 0.5 a stored 40 reads as 20, and storing that would make the next
    // read 10.
    SetMinSize({value, minHeight});
}

void ScaledLayoutElement::SetMinHeight(float value) {
    SetMinSize({minWidth, value});
}

void ScaledLayoutElement::SetPreferredWidth(float value) {
    // Passes the raw `preferredHeight` for the same reason; `value` is unscaled as well.
    SetPreferredSize({value, preferredHeight});
}

void ScaledLayoutElement::SetPreferredHeight(float value) {
    SetPreferredSize({preferredWidth, value});
}

void ScaledHorizontalLayoutGroup::Describe(TypeBuilder<ScaledHorizontalLayoutGroup>& type) {
    type.Base<HorizontalLayoutGroup>().Field("unscaledSpacing", &ScaledHorizontalLayoutGroup::unscaledSpacing);
    DescribeFields(type);
}

void ScaledHorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Set before the base calculation so that it works with the new spacing. A value written
    // straight to `spacing` lasts only until the next run.
    spacing = unscaledSpacing * Scale();
    HorizontalLayoutGroup::CalculateLayoutInputHorizontal();
}

void ScaledVerticalLayoutGroup::Describe(TypeBuilder<ScaledVerticalLayoutGroup>& type) {
    type.Base<VerticalLayoutGroup>().Field("unscaledSpacing", &ScaledVerticalLayoutGroup::unscaledSpacing);
    DescribeFields(type);
}

void ScaledVerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    spacing = unscaledSpacing * Scale();
    VerticalLayoutGroup::CalculateLayoutInputHorizontal();
}

void ScaledGridLayoutGroup::Describe(TypeBuilder<ScaledGridLayoutGroup>& type) {
    type.Base<GridLayoutGroup>()
        .Field("unscaledCellSize", &ScaledGridLayoutGroup::unscaledCellSize)
        .Field("unscaledSpacing", &ScaledGridLayoutGroup::unscaledSpacing);
    DescribeFields(type);
}

void ScaledGridLayoutGroup::ApplyScale() {
    const float scale = Scale();
    cellSize = unscaledCellSize * scale;
    spacing = unscaledSpacing * scale;
}

void ScaledGridLayoutGroup::CalculateLayoutInputHorizontal() {
    // Applied in both passes, because the reference may have changed size since the horizontal
    // one.
    ApplyScale();
    GridLayoutGroup::CalculateLayoutInputHorizontal();
}

void ScaledGridLayoutGroup::CalculateLayoutInputVertical() {
    ApplyScale();
    GridLayoutGroup::CalculateLayoutInputVertical();
}

void ScaledText::Describe(TypeBuilder<ScaledText>& type) {
    type.Base<Text>().Field("targetFontSize", &ScaledText::targetFontSize);
    DescribeFields(type);
}

void ScaledText::CalculateLayoutInputHorizontal() {
    Text::CalculateLayoutInputHorizontal();
    ApplyScale();
}

void ScaledText::CalculateLayoutInputVertical() {
    Text::CalculateLayoutInputVertical();
    ApplyScale();
}

void ScaledText::SetTargetFontSize(int value) {
    targetFontSize = value;
    ApplyScale();
}

void ScaledText::ApplyScale() {
    // Cuts towards zero: a target of 15 at scale 0.7 shows at 10. A product below 1 becomes 0.
    SetFontSize(std::trunc(Scale() * static_cast<float>(targetFontSize)));
}

void ScaledMeshText::Describe(TypeBuilder<ScaledMeshText>& type) {
    type.Base<KelvaneMeshText>()
        .Field("targetFontSize", &ScaledMeshText::targetFontSize)
        .Field("targetFontMinimumSize", &ScaledMeshText::targetFontMinimumSize)
        .Field("targetFontMaximumSize", &ScaledMeshText::targetFontMaximumSize);
    DescribeFields(type);
}

void ScaledMeshText::OnWake() {
    KelvaneMeshText::OnWake();
    // Here 0 means unset. The authored sizes must be taken before PopulateMesh first overwrites
    // them; otherwise a target left at 0 would scale to a size of 0.
    if (targetFontSize == 0) targetFontSize = fontSize;
    if (targetFontMinimumSize == 0) targetFontMinimumSize = minimumSize;
    if (targetFontMaximumSize == 0) targetFontMaximumSize = maximumSize;
}

void ScaledMeshText::SetTargetFontSize(float value) {
    // Populators pass their size at every refresh without comparing it, so this test keeps an
    // unchanged one from rebuilding the mesh.
    if (value == targetFontSize) return;
    targetFontSize = value;
    SetAllDirty();
}

void ScaledMeshText::PopulateMesh(UiMesh& mesh) {
    const float scale = Scale();
    // Only the values in use are written: the range when the text sizes itself, else the fixed
    // size.
    if (autoSize) {
        minimumSize = targetFontMinimumSize * scale;
        maximumSize = targetFontMaximumSize * scale;
    } else {
        fontSize = targetFontSize * scale;
    }
    KelvaneMeshText::PopulateMesh(mesh);
}

void RegisterScaledLayout() {
    Register<ScaledLayoutElement, ScaledHorizontalLayoutGroup, ScaledVerticalLayoutGroup, ScaledGridLayoutGroup,
             ScaledText, ScaledMeshText>();
}

}  // namespace Kelvane::Ui
