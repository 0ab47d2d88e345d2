#pragma once

#include <optional>
#include <string>

#include "engine/scene/routine.h"
#include "ui/widgets/text/text_populators.h"

namespace Kelvane {

/// Reveals a text one character (one code point) at a time, stepped by its owner with each frame's time: a
/// character for every `characterPause` seconds, at most one a step, the surplus carried over. A negative pause
/// shows the whole text at once. It knows no engine, so that a timeline clip can type too.
class AnimationTypewrite {
public:
    enum class State { Stop, Play };

    AnimationTypewrite(std::string text, float letterPause);

    const std::string& Text() const { return currentText; }
    const std::string& FullText() const { return fullText; }
    bool Complete() const { return currentText.size() == fullText.size(); }
    float TotalDuration() const { return totalAnimationTime; }
    State GetState() const { return state; }

    void Play() { state = State::Play; }
    void Stop() { state = State::Stop; }
    /// Back to the start, stopped; the total time runs on.
    void Rewind();
    /// Rewinds, with a new text when one is given, and plays.
    void Restart(std::optional<std::string> text = std::nullopt);
    void EngineFrame(float dT);

private:
    std::string currentText, fullText;
    State state = State::Stop;
    std::size_t characterIndex = 0;
    float animationTime = 0, totalAnimationTime = 0;
    float characterPause = 0;
};

namespace Ui {

/// A localised text that types itself out at `letterPause` seconds a character of game time. A new run starts only
/// when the shown text changes; one routine steps the newest run.
///
///     UiTypewriteTextPopulator: { textData: panel/speech, text: ., letterPause: 0.04 }
class UiTypewriteTextPopulator final : public UiTextPopulatorOf<Engine::Text> {
public:
    static void Describe(TypeBuilder<UiTypewriteTextPopulator>& type);

    void Refresh() override;
    const AnimationTypewrite* Typewrite() const { return typewrite ? &*typewrite : nullptr; }

    float letterPause = 0.05f;

private:
    Routine UpdateAnimation();

    std::optional<AnimationTypewrite> typewrite;
    std::string typedText;
    RoutineHandle typing;
};

void RegisterTypewrite();

}  // namespace Ui
}  // namespace Kelvane
