/*
 * Checks text that appears one character at a time, first as a bare animation and then as a
 * populator in a scene. The animation is fed frame times by hand: it gathers them while it plays,
 * and gives out at most one character a frame. The populator is run by Step and Wait on a canvas,
 * where it has to go on with its run from frame to frame and begin a new one when its node's text
 * changes.
 */
#include "ui/widgets/text/typewrite.h"

#include "support/canvas_test.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

TEST(AnimationTypewriteTest, RevealsOneCharacterAStepAndCarriesTheRestOver) {
    // With no pause between letters the frame rate sets the pace: after the first frame, each one
    // reveals a letter.
    AnimationTypewrite zero("abc", 0);
    zero.Play();
    zero.EngineFrame(0.1f);
    EXPECT_EQ(zero.Text(), "") << "the first step only gathers time";
    zero.EngineFrame(0.1f);
    EXPECT_EQ(zero.Text(), "a");
    zero.EngineFrame(0.1f);
    EXPECT_EQ(zero.Text(), "ab");

    AnimationTypewrite slow("Zoë!", 0.1f);
    slow.Play();
    // Half a second would pay for all four characters at 0.1 s each, yet none shows. The time is
    // kept, and the frames of zero length below spend it.
    slow.EngineFrame(0.5f);
    EXPECT_EQ(slow.Text(), "");
    // The ë takes two bytes in UTF-8, so a cut by bytes would show half a character in the third
    // round.
    for (const char* expected : {"Z", "Zo", "Zoë", "Zoë!"}) {
        slow.EngineFrame(0);
        EXPECT_EQ(slow.Text(), expected) << "one character a step, a code point at a time";
    }
    EXPECT_TRUE(slow.Complete());
    EXPECT_FLOAT_EQ(slow.TotalDuration(), 0.5f);
    // Play is not called again, so Restart must leave the animation running. Two frames of 0.05 s
    // make up one pause of 0.1 s, and the total goes from 0.5 to 0.6.
    slow.Restart("new");
    slow.EngineFrame(0.05f);
    EXPECT_EQ(slow.Text(), "") << "after a rewind the first step reveals nothing";
    slow.EngineFrame(0.05f);
    EXPECT_EQ(slow.Text(), "n");
    EXPECT_FLOAT_EQ(slow.TotalDuration(), 0.6f) << "the total runs on across restarts";

    // A negative pause shows the whole text from the start, without Play or a frame.
    AnimationTypewrite whole("all at once", -1);
    EXPECT_TRUE(whole.Complete());
    EXPECT_EQ(whole.Text(), "all at once");
    AnimationTypewrite empty("", 0.1f);
    empty.Play();
    empty.EngineFrame(1);
    EXPECT_TRUE(empty.Complete());
    EXPECT_EQ(empty.TotalDuration(), 0) << "a complete one takes no time";
    AnimationTypewrite stopped("abc", 0);
    stopped.EngineFrame(1);
    stopped.EngineFrame(1);
    EXPECT_EQ(stopped.Text(), "") << "nothing while stopped";
}

class TypewriteTest : public ::Testing::CanvasTest {
protected:
    TypewriteTest() { RegisterUiWidgetTypes(); }
};

TEST_F(TypewriteTest, ThePopulatorTypesItsTextAndStartsAgainOnlyWhenTheTextChanges) {
    SceneObject& canvas = BuildCanvas("  - { name: Speech, components: { RectTransform: {}, Text: { text: Hello } } }");
    SceneObject& speech = *canvas.Find("Speech");
    auto data = MakeAsset<UiDataStorageNodeText>();
    auto& populator = speech.AddComponent<UiTypewriteTextPopulator>();
    populator.node = data.get();
    populator.text = speech.GetComponent<Text>();
    // At 0.05 s a character, a wait of one second covers about twenty characters, the mark of a
    // missing translation included. A longer text here needs a longer wait.
    populator.letterPause = 0.05f;
    Text& text = *speech.GetComponent<Text>();
    Step();
    EXPECT_EQ(text.GetText(), "");
    Step(9);
    // Taken in the middle of the run; it must turn out to be a beginning of the full text.
    const std::string partWay = text.GetText();
    EXPECT_FALSE(partWay.empty());
    Wait(1);
    // The key shows as it is translated: "Hello", marked as a missing translation.
    const std::string full = text.GetText();
    EXPECT_TRUE(full.ends_with("Hello")) << full;
    EXPECT_LT(partWay.size(), full.size()) << "revealed bit by bit, not restarted every frame";
    EXPECT_EQ(partWay, full.substr(0, partWay.size()));
    Step(3);
    EXPECT_EQ(text.GetText(), full) << "the same text is not typed again";

    data->text.SetValue(LocalisationString("Bye"));
    Step(2);
    // Fewer than three bytes can hold neither the old text nor the whole of "Bye".
    EXPECT_LT(text.GetText().size(), 3u) << "a new text starts a new run";
    Wait(1);
    EXPECT_TRUE(text.GetText().ends_with("Bye")) << text.GetText();

    // Switched off mid-run, its routine ends with it; back on, it types on to the end.
    data->text.SetValue(LocalisationString("Goodbye"));
    Step(3);
    // The text is left unfinished here, so the full text at the end can only come from typing
    // after the object is active again.
    speech.SetActive(false);
    Step();
    speech.SetActive(true);
    Wait(1);
    EXPECT_TRUE(text.GetText().ends_with("Goodbye")) << text.GetText();
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
