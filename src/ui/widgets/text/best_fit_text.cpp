/*
 * Fits a text to its rectangle by trial layouts. The authored font and size are captured once,
 * before the first fit, because fitting overwrites `font` and `fontSize`; preferred sizes are then
 * measured from the captured pair. A fit picks a font from the group, then searches whole sizes
 * with it, and both steps probe through CompareFontToExtents. Building the mesh catches a text
 * that changed without a fit.
 */
#include "ui/widgets/text/best_fit_text.h"

#include <cmath>

#include "engine/canvas/rect_transform.h"
#include "engine/scene/application.h"
#include "engine/text/glyph_atlas.h"

namespace Kelvane::Ui {

void FontGroup::Describe(TypeBuilder<FontGroup>& type) {
    type.Base<EngineDataAsset>().Field("fontsBySize", &FontGroup::fontsBySize).Primary("fontsBySize");
}

const FontGroup::Entry* FontGroup::GetBestFontForSize(float size) const {
    if (fontsBySize.empty()) return nullptr;
    if (static_cast<float>(fontsBySize.front().nativeSize) >= size) return &fontsBySize.front();
    // The binary search needs `fontsBySize` in ascending order. With sizes 12, 24 and 48, a
    // request for 30 gives 48, and 60 runs past the end and gives 48 too.
    const auto found = std::lower_bound(fontsBySize.begin(), fontsBySize.end(), size,
                                        [](const Entry& entry, float wanted) { return entry.nativeSize < wanted; });
    return found == fontsBySize.end() ? &fontsBySize.back() : &*found;
}

void TextElement::Describe(TypeBuilder<TextElement>& type) {
    type.Base<Text>().Base<IDebugLogType>().Field("bestFitFontGroup", &TextElement::bestFitFontGroup);
}

void TextElement::SetElementText(std::string value) {
    if (value == text) return;
    if (initialised && bestFitFontGroup) {
        // Fit measures the `text` member, so the new value must be in place before the refresh.
        text = value;
        RefreshBestFit();
    }
    SetText(std::move(value));
}

bool TextElement::EnsureInitialised() {
    if (initialised) return true;
    UpdateInitialFont();
    return false;
}

void TextElement::UpdateInitialFont() {
    // Must come before the refresh below: once Fit has run, these members hold fitted values, not
    // authored ones.
    initialFont = font;
    initialFontSize = fontSize;
    initialised = true;
    if (bestFitFontGroup) RefreshBestFit();
}

bool TextElement::CompareFontToExtents(const std::shared_ptr<Font>& probeFont, float size) {
    font = probeFont;
    fontSize = size;
    TextSettings settings = Settings(GetRectTransform().Size());
    // Automatic sizing is off in this copy, so the answer concerns exactly the probed size.
    settings.autoSize = false;
    return LayOutText(text, settings, App().Service<GlyphAtlas>()).fits;
}

int TextElement::FindLargestFontSizeFittingBounds(const std::shared_ptr<Font>& probeFont, int minimum, int maximum) {
    int best = minimum - 1;
    // Halving relies on every size below a fitting one fitting too. From 12 to 60 it probes 36; if
    // that fits it goes on with 37 to 60 and probes 48. An empty range returns minimum - 1 without
    // a probe.
    while (minimum <= maximum) {
        const int middle = (minimum + maximum) / 2;
        if (CompareFontToExtents(probeFont, static_cast<float>(middle))) {
            best = middle;
            minimum = middle + 1;
        } else {
            maximum = middle - 1;
        }
    }
    return best;
}

// The group must not be empty, which Fit checks first. If the text fits at 12 and 24 but not at
// 48, the 48 entry is chosen and the size search then looks for what fits with it.
const FontGroup::Entry& TextElement::FindBestFont(const FontGroup& group) {
    for (const FontGroup::Entry& entry : group.fontsBySize) {
        if (!CompareFontToExtents(entry.font, static_cast<float>(entry.nativeSize))) return entry;
    }
    return group.fontsBySize.back();
}

int TextElement::CompareTo(Vector2 extents, Vector2 measured) {
    // Cut to a whole number, a difference is 0 while it is less than one unit either way.
    const Vector2 over = measured - extents;
    if (std::abs(over.x) < 1 && std::abs(over.y) < 1) return 0;
    return over.x > 0 || over.y > 0 ? 1 : -1;
}

void TextElement::RefreshBestFit() {
    Fit();
    SetAllDirty();
}

void TextElement::Fit() {
    // Recorded before the early returns, so PopulateMesh does not fit the same text again at every
    // build.
    fittedText = text;
    const FontGroup* group = bestFitFontGroup.get();
    if (!group || group->fontsBySize.empty()) return;
    const Vector2 extents = GetRectTransform().Size();
    const float remembered = fontSize;
    // Nothing can be measured against an empty rectangle, so only the font is chosen, by the
    // current size. A later rectangle change fits again.
    if (extents.x <= 0 || extents.y <= 0) {
        font = group->GetBestFontForSize(remembered)->font;
        return;
    }
    const FontGroup::Entry& chosen = FindBestFont(*group);
    const int size =
        FindLargestFontSizeFittingBounds(chosen.font, static_cast<int>(minimumSize), static_cast<int>(maximumSize));
    // The probes leave their last font and size set, so both branches write both members. With a
    // minimum of 1, a result of 0 means that no size fitted.
    if (size <= 0) {
        font = group->GetBestFontForSize(remembered)->font;
        fontSize = remembered;
    } else {
        font = chosen.font;
        fontSize = static_cast<float>(size);
    }
}

TextSettings TextElement::InitialSettings() const {
    TextSettings settings = Settings({});
    if (initialised) {
        settings.font = initialFont ? initialFont.get() : settings.font;
        settings.size = initialFontSize;
    }
    return settings;
}

float TextElement::PreferredWidth() const {
    if (text.empty()) return 0;
    return std::ceil(MeasureText(text, InitialSettings(), 0).x);
}

float TextElement::PreferredHeight() const {
    if (text.empty()) return 0;
    // When wrapping, the height depends on the rectangle's current width, which decides the line
    // breaks.
    const float width = horizontalWrap == HorizontalWrap::Wrap ? GetRectTransform().Size().x : 0;
    return std::ceil(MeasureText(text, InitialSettings(), width).y);
}

void TextElement::OnEnabled() {
    Text::OnEnabled();
    EnsureInitialised();
}

void TextElement::OnRectChanged(bool resized) {
    Text::OnRectChanged(resized);
    // Without the `initialised` test, a change arriving before the capture would have fitted
    // values captured as the authored ones.
    if (IsActiveAndEnabled() && initialised && bestFitFontGroup) RefreshBestFit();
}

void TextElement::OnParentChanged() {
    Text::OnParentChanged();
    if (IsActiveAndEnabled() && initialised && bestFitFontGroup) RefreshBestFit();
}

void TextElement::PopulateMesh(UiMesh& mesh) {
    // A text written through the plain setter is fitted before it is drawn.
    if (initialised && bestFitFontGroup && fittedText != text) Fit();
    Text::PopulateMesh(mesh);
}

void RegisterBestFitText() {
    Register<FontGroup, TextElement>();
}

}  // namespace Kelvane::Ui
