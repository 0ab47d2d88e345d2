/*
 * Checks how a text element picks a font and a size for its rectangle. The fixture's group holds
 * one face under three native sizes; the element goes through these fonts to find the range, then
 * settles on the largest size that fits within its minimum and maximum. Looking up a font by size
 * and comparing measured text with the extents are tested on their own first.
 */
#include "ui/widgets/text/best_fit_text.h"

#include "engine/canvas/rect_transform.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "support/canvas_test.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

class BestFitTextTest : public ::Testing::CanvasTest {
protected:
    BestFitTextTest() {
        RegisterUiWidgetTypes();
        const std::shared_ptr<Font>& face = App().Service<FontLibrary>().DefaultFont();
        // The same face three times, so that a font is told apart by the size it was made for.
        small = Clone(*face);
        medium = Clone(*face);
        large = Clone(*face);
        group->fontsBySize = {{small, 16}, {medium, 32}, {large, 64}};
    }

    // Builds a new canvas per call, so one test can compare several labels. The group is assigned
    // after the build, so the fit has to be run by hand before the element is returned. Doubled
    // braces stand for literal ones in the format string.
    TextElement& Make(Vector2 size, const std::string& text) {
        SceneObject& canvas = BuildCanvas(fmt::format(
            "  - {{ name: Label, components: {{ RectTransform: {{ sizeDelta: [{}, {}] }}, TextElement: {{ text: "
            "\"{}\", "
            "fontSize: 20, minimumSize: 8, maximumSize: 60, horizontalWrap: Wrap, verticalWrap: Truncate }} }} }}\n",
            size.x, size.y, text));
        auto& element = *canvas.Find("Label")->GetComponent<TextElement>();
        element.bestFitFontGroup = group;
        element.RefreshBestFit();
        return element;
    }

    std::shared_ptr<FontGroup> group = MakeAsset<FontGroup>();
    std::shared_ptr<Font> small, medium, large;
};

TEST_F(BestFitTextTest, TheGroupAnswersTheFontMadeForASize) {
    struct Case {
        float size;
        int native;
    };
    // The smallest native size not below the asked one is taken, so 20 gives 32. Beyond the
    // largest, 100 still gives 64.
    for (const Case& c : {Case{10, 16}, Case{16, 16}, Case{20, 32}, Case{32, 32}, Case{40, 64}, Case{100, 64}}) {
        EXPECT_EQ(group->GetBestFontForSize(c.size)->nativeSize, c.native) << c.size;
    }
    EXPECT_EQ(MakeAsset<FontGroup>()->GetBestFontForSize(10), nullptr);
    EXPECT_EQ(group->SmallestFont()->font, small);
    EXPECT_EQ(group->LargestFont()->font, large);
}

TEST_F(BestFitTextTest, AMeasuredSizeComparesToTheExtentsByWholeUnits) {
    struct Case {
        Vector2 measured;
        int expected;
    };
    // Fractions are cut, so (100.9, 49.1) counts as (100, 49). An overrun in either direction
    // gives 1. Otherwise the width decides in these cases: 100 gives 0 even at height 49, while 99
    // gives -1 even at the full height of 50.
    for (const Case& c :
         {Case{{100.9f, 49.1f}, 0}, Case{{101, 50}, 1}, Case{{90, 51}, 1}, Case{{99, 50}, -1}, Case{{90, 40}, -1}}) {
        EXPECT_EQ(TextElement::CompareTo({100, 50}, c.measured), c.expected) << c.measured.x << " x " << c.measured.y;
    }
}

TEST_F(BestFitTextTest, ItTakesTheFirstFontThatNoLongerFitsThenTheLargestSizeThatDoes) {
    // One word in a box about 40 high: it fits at 16 and 32, not at 64.
    TextElement& element = Make({600, 44}, "Shop");
    EXPECT_EQ(element.GetFont(), large);
    const float fitted = element.FontSize();
    EXPECT_GT(fitted, 16);
    EXPECT_LT(fitted, 60);
    TextSettings settings = element.Settings(element.GetRectTransform().Size());
    settings.size = fitted;
    EXPECT_TRUE(LayOutText("Shop", settings, App().Service<GlyphAtlas>()).fits);
    settings.size = fitted + 1;
    EXPECT_FALSE(LayOutText("Shop", settings, App().Service<GlyphAtlas>()).fits) << "the largest that fits";
    EXPECT_NEAR(element.PreferredHeight(),
                MeasureText(
                    "Shop",
                    [&] {
                        // Measured at the authored 20, since a preferred height that followed the
                        // fitted size would let the fit change the very box it is fitting.
                        TextSettings authored = element.Settings({});
                        authored.size = 20;
                        return authored;
                    }(),
                    600)
                    .y,
                1)
        << "layout sees the authored size";

    TextElement& roomy = Make({4000, 4000}, "Shop");
    EXPECT_EQ(roomy.GetFont(), large) << "fitting with every font takes the largest";
    // The font made for 64 fits, but the element's maximum caps the size at 60.
    EXPECT_EQ(roomy.FontSize(), 60);

    TextElement& flat = Make({0, 40}, "Shop");
    EXPECT_EQ(flat.GetFont(), medium) << "no width: the group's font for the size, which stays";
    EXPECT_EQ(flat.FontSize(), 20);

    TextElement& cramped = Make({5, 5}, "Shop");
    // The minimum is 8, so 7 tells that no permitted size fitted.
    EXPECT_EQ(cramped.FontSize(), 7) << "nothing fits even at the minimum: one below it";
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
