#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/text.h"
#include "engine/text/font.h"
#include "foundation/async/async_operation.h"
#include "framework/engine_behaviour.h"

namespace Kelvane::Ui {

/// One face at several sizes, smallest first: each font with the size it was made for.
class FontGroup final : public EngineDataAsset {
public:
    struct Entry {
        static void Describe(TypeBuilder<Entry>& type) {
            type.Field("font", &Entry::font).Field("nativeSize", &Entry::nativeSize);
        }
        std::shared_ptr<Font> font;
        int nativeSize = 0;
    };

    static void Describe(TypeBuilder<FontGroup>& type);

    /// The smallest when it is large enough; else the one of that size, else the first larger, else the largest.
    /// Null for an empty group.
    const Entry* GetBestFontForSize(float size) const;
    /// Null for an empty group.
    const Entry* SmallestFont() const { return fontsBySize.empty() ? nullptr : &fontsBySize.front(); }
    const Entry* LargestFont() const { return fontsBySize.empty() ? nullptr : &fontsBySize.back(); }
    const std::vector<Entry>& Fonts() const { return fontsBySize; }

    std::vector<Entry> fontsBySize;
};

/// A text that, with a font group, takes the first font of the group at which its text no longer fits (or the
/// largest), then the largest size in its auto-size range at which the text fits with that font. Layout still sees
/// the font and size it was authored with, so fitting never feeds back into layout. It fits again when its text,
/// its rectangle or its place changes.
///
///     TextElement: { text: Welcome, bestFitFontGroup: ui/quicksand_group, minimumSize: 12, maximumSize: 60 }
class TextElement final : public Text, public IDebugLogType {
public:
    static void Describe(TypeBuilder<TextElement>& type);

    /// Fits the new text before it is shown.
    void SetElementText(std::string value);
    /// True when the authored font and size are captured; otherwise captures them (and fits) and answers false.
    bool EnsureInitialised();
    void RefreshBestFit();
    /// 0 when a measured size matches the extents to the whole unit, 1 when it is larger on either axis, else -1.
    static int CompareTo(Vector2 extents, Vector2 measured);

    float PreferredWidth() const override;
    float PreferredHeight() const override;
    void OnEnabled() override;
    void OnRectChanged(bool resized) override;
    void OnParentChanged() override;

    std::shared_ptr<FontGroup> bestFitFontGroup;

protected:
    void PopulateMesh(UiMesh& mesh) override;

private:
    void UpdateInitialFont();
    /// The fitting, without marking anything for redrawing.
    void Fit();
    /// Whether the whole text fits at that font and size; leaves them set.
    bool CompareFontToExtents(const std::shared_ptr<Font>& font, float size);
    /// The first font at whose own size the text no longer fits, or the largest.
    const FontGroup::Entry& FindBestFont(const FontGroup& group);
    /// The largest whole size from `minimum` to `maximum` at which the text fits, or minimum - 1.
    int FindLargestFontSizeFittingBounds(const std::shared_ptr<Font>& font, int minimum, int maximum);
    TextSettings InitialSettings() const;

    std::shared_ptr<Font> initialFont;
    float initialFontSize = 0;
    bool initialised = false;
    std::string fittedText;
};

void RegisterBestFitText();

}  // namespace Kelvane::Ui
