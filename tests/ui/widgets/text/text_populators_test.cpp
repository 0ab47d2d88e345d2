/*
 * Checks, by stepping a small scene, how the values of a storage node reach the text component
 * that a populator joins it to. A test sets the component up as authored, points the populator's
 * node and text at the two, and then changes the node's holders between calls of Step, since the
 * populator carries values over as frames run. A holder that is unset gives way to the authored
 * value. Plain, scaled and outlined texts take their turn, and a localised text adds a dictionary
 * and a display mode.
 */
#include "ui/widgets/text/text_populators.h"

#include <string>

#include "engine/text/font_library.h"
#include "support/engine_test.h"
#include "ui/widgets/register_types.h"
#include "ui/widgets/text/scaled_layout.h"

namespace Kelvane::Ui::Testing {
namespace {

using ::Testing::Fails;

class TextPopulatorTest : public ::Testing::EngineTest {
protected:
    // The fixture is constructed before the test body runs, so the widget types are registered by
    // the time a scene is built or a component added.
    TextPopulatorTest() { RegisterUiWidgetTypes(); }

    template <class T>
    T& Add(SceneObject& object) {
        return object.AddComponent<T>();
    }
};

TEST_F(TextPopulatorTest, ARawTextShowsItsNodeFormattedAtItsScaledSize) {
    SceneObject& object = Build("name: Price");
    auto& text = Add<Text>(object);
    text.SetText("authored");
    text.SetFontSize(21);
    auto price = MakeAsset<UiDataStorageNodeRawText>();
    // A scale of 1.5 turns the authored 21 into 31.5, a value that tells truncation from rounding.
    price->fontScale.SetValue(1.5f);
    // The node's own text stays unset for now, so the suffix has to attach itself to the authored
    // text.
    price->suffix.SetConstant(" $");
    auto& populator = Add<UiRawTextPopulator>(object);
    populator.node = price.get();
    populator.text = &text;
    Step();
    EXPECT_EQ(text.FontSize(), 31) << "31.5 truncated";
    EXPECT_EQ(text.GetText(), "authored $") << "the authored text, formatted by the node";

    price->text.SetValue("250");
    price->colour.SetValue(Colour(1, 0, 0));
    Step();
    EXPECT_EQ(text.GetText(), "250 $");
    EXPECT_EQ(text.GetColour(), Colour(1, 0, 0));
    // The suffix is still set, so only the bypass can account for its absence.
    price->bypassFormatting = true;
    Step();
    EXPECT_EQ(text.GetText(), "250");

    auto& scaled = Add<ScaledText>(Build("name: Scaled"));
    scaled.targetFontSize = 21;
    auto& scaledPopulator = Add<UiRawTextPopulator>(scaled.GetObject());
    scaledPopulator.node = price.get();
    scaledPopulator.text = &scaled;
    Step();
    EXPECT_EQ(scaled.targetFontSize, 31) << "a scaled text's target, scaled by the node";
    EXPECT_EQ(scaled.FontSize(), 31) << "and shown without waiting for a layout";
    auto& scaledMesh = Add<ScaledMeshText>(Build("name: ScaledMesh"));
    scaledMesh.targetFontSize = 20;
    auto& scaledMeshPopulator = Add<UiRawMeshTextPopulator>(scaledMesh.GetObject());
    scaledMeshPopulator.node = price.get();
    scaledMeshPopulator.text = &scaledMesh;
    Step();
    // The mesh is asked for before the size is read, because this kind of text takes its new size
    // over when it builds its mesh: 20 × 1.5 = 30.
    scaledMesh.Mesh();
    EXPECT_EQ(scaledMesh.FontSize(), 30);
    // The node's size replaces the authored one and is still scaled, so both texts come to 30 ×
    // 1.5 = 45, although their own targets were 21 and 20.
    price->fontSize.SetValue(30);
    Step();
    scaledMesh.Mesh();
    EXPECT_EQ(scaled.FontSize(), 45) << "a later size shows at once";
    EXPECT_EQ(scaledMesh.FontSize(), 45) << "and in the next mesh of an outlined one";
    // Were the size left set, the outlined text below would show 45 and not its own 40 × 1.5 = 60.
    price->fontSize.Unset();

    auto& outlined = Add<DistanceFieldText>(Build("name: Outlined"));
    outlined.SetFontSize(40);
    auto& mesh = Add<UiRawMeshTextPopulator>(outlined.GetObject());
    mesh.node = price.get();
    mesh.text = &outlined;
    Step();
    EXPECT_EQ(outlined.GetText(), "250") << "the outlined text is shown the same way";
    EXPECT_EQ(outlined.FontSize(), 60);
}

TEST_F(TextPopulatorTest, ATextTakesBoldAndItalicFromItsNodeAndKeepsItsAuthoredLines) {
    SceneObject& object = Build("name: Label\ncomponents: { Text: { text: Gold, style: [Italic, Underline] } }");
    auto& text = *object.GetComponent<Text>();
    auto label = MakeAsset<UiDataStorageNodeRawText>();
    auto& populator = Add<UiRawTextPopulator>(object);
    populator.node = label.get();
    populator.text = &text;
    Step();
    EXPECT_EQ(text.Style(), TextStyle::Italic | TextStyle::Underline) << "as authored";

    // The node decides bold and italic alone. Normal therefore clears the authored italic, while
    // the authored underline lasts through all three rounds.
    for (auto [style, shown] : {std::pair{FontStyle::Bold, TextStyle::Bold | TextStyle::Underline},
                                {FontStyle::BoldAndItalic, TextStyle::Bold | TextStyle::Italic | TextStyle::Underline},
                                {FontStyle::Normal, TextStyle::Underline}}) {
        label->fontStyle.SetValue(style);
        Step();
        EXPECT_EQ(text.Style(), shown) << EnumName(style);
    }
    // Unsetting is not the same as setting Normal: the authored italic comes back.
    label->fontStyle.Unset();
    Step();
    EXPECT_EQ(text.Style(), TextStyle::Italic | TextStyle::Underline);
    // The version is read after the frame that restored the style, so the next frame has nothing
    // left to change.
    const std::uint32_t version = text.MeshVersion();
    Step();
    EXPECT_EQ(text.MeshVersion(), version) << "an unchanged style builds nothing again";
}

TEST_F(TextPopulatorTest, AnOutlinedTextTakesItsFontAndEveryStyleFlagFromTheDistanceFieldHolders) {
    SceneObject& object = Build("name: Badge\ncomponents: { DistanceFieldText: { text: Gold, style: [Italic] } }");
    auto& outlined = *object.GetComponent<DistanceFieldText>();
    const std::shared_ptr<Font> authored = outlined.GetFont();
    // The two clones look alike but have different pointers, so the comparisons below can tell
    // which holder a font came from.
    const std::shared_ptr<Font> plain = Clone(*App().Service<FontLibrary>().DefaultFont());
    const std::shared_ptr<Font> sharp = Clone(*App().Service<FontLibrary>().DefaultFont());
    auto label = MakeAsset<UiDataStorageNodeRawText>();
    label->font.SetValue(plain);
    label->fontStyle.SetValue(FontStyle::Bold);
    auto& populator = Add<UiRawMeshTextPopulator>(object);
    populator.node = label.get();
    populator.text = &outlined;
    Step();
    EXPECT_EQ(outlined.GetFont(), authored) << "the plain text's font is not the outlined text's";
    EXPECT_EQ(outlined.Style(), TextStyle::Italic) << "nor is its style";

    label->proFont.SetValue(sharp);
    // Here the node replaces the whole style, unlike that of a plain text: Underline drops the
    // authored italic, and Normal clears every flag. The 9 is cast from a number because it joins
    // two flags, bold and strikethrough.
    for (auto [style, shown] : {std::pair{MeshTextFontStyle::Underline, TextStyle::Underline},
                                {static_cast<MeshTextFontStyle>(9), TextStyle::Bold | TextStyle::Strikethrough},
                                {MeshTextFontStyle::Normal, TextStyle::Normal}}) {
        label->proFontStyle.SetValue(style);
        Step();
        EXPECT_EQ(outlined.Style(), shown) << static_cast<int>(style);
    }
    EXPECT_EQ(outlined.GetFont(), sharp);
    label->proFont.Unset();
    label->proFontStyle.Unset();
    Step();
    EXPECT_EQ(outlined.GetFont(), authored);
    EXPECT_EQ(outlined.Style(), TextStyle::Italic) << "back as authored";
}

/// Translates "title" and "buy" only.
class Dictionary final : public Localisation::ILocalisationConverter {
public:
    std::string Language() const override { return "English"; }
    std::string LanguageCode() const override { return "en"; }
    // An unknown key gives "?", which stands out in a failed comparison. "buy" translates to
    // itself in lower case, so the capitals expected of it can come only from the display mode.
    std::string ConvertLocalisationText(std::string_view key) override {
        if (key == "title") return "Academy";
        if (key == "buy") return "buy";
        return "?";
    }
};

TEST_F(TextPopulatorTest, ALocalisedTextTranslatesItsAuthoredKeyAndConvertsCaseAfterFormatting) {
    // Declared before the node that is given its address, so that it is destroyed after it.
    Dictionary dictionary;
    SceneObject& object = Build("name: Title");
    auto& text = Add<Text>(object);
    text.SetText("title");
    auto title = MakeAsset<UiDataStorageNodeText>();
    title->text.Initialise(&dictionary);
    title->suffix.SetConstant(" ésé");
    auto& populator = Add<UiTextPopulator>(object);
    populator.node = title.get();
    populator.text = &text;
    Step();
    EXPECT_EQ(text.GetText(), "Academy ésé") << "the authored text is the key";

    // Converting the case before formatting would give "BUY ésé"; the capitals in the suffix prove
    // the order.
    populator.mode = UiTextPopulator::DisplayMode::UpperCase;
    title->text.SetValue(LocalisationString("buy"));
    Step();
    EXPECT_EQ(text.GetText(), "BUY ÉSÉ") << "the suffix too, beyond ASCII";
    populator.mode = static_cast<UiTextPopulator::DisplayMode>(7);
    // Refresh is called directly, so that its error comes straight to the lambda and not by way of
    // a frame.
    EXPECT_THAT([&] { populator.Refresh(); }, Fails<InvalidOperationError>("Unsupported display mode: 7"));
    // Turkish pairs the small i with a dotted capital where English has a plain I, so this result
    // depends on the language code.
    EXPECT_EQ(ToUpperCase("i", "tr"), "İ");
    EXPECT_EQ(ToLowerCase("ÅNGSTRÖM", "sv"), "ångström");
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
