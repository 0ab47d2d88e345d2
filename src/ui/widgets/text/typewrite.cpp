#include "ui/widgets/text/typewrite.h"

namespace Kelvane {

namespace {

/// The length of the code point that starts at `index`: 1 for a stray continuation byte.
std::size_t CodePointLength(const std::string& text, std::size_t index) {
    const auto lead = static_cast<unsigned char>(text[index]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 1;
    return std::min(length, text.size() - index);
}

}  // namespace

AnimationTypewrite::AnimationTypewrite(std::string text, float letterPause)
    : fullText(std::move(text)), characterPause(letterPause) {
    currentText.reserve(fullText.size());
    if (characterPause < 0) currentText = fullText;
}

void AnimationTypewrite::Rewind() {
    state = State::Stop;
    animationTime = characterPause;
    currentText = std::string();
    currentText.reserve(fullText.size());
    characterIndex = 0;
    if (characterPause < 0) currentText = fullText;
}

void AnimationTypewrite::Restart(std::optional<std::string> text) {
    if (text) fullText = std::move(*text);
    Rewind();
    state = State::Play;
}

void AnimationTypewrite::EngineFrame(float dT) {
    if (Complete() || state != State::Play) return;
    if (animationTime > characterPause) {
        animationTime -= characterPause;
        if (characterIndex < fullText.size()) {
            const std::size_t length = CodePointLength(fullText, characterIndex);
            currentText.append(fullText, characterIndex, length);
            characterIndex += length;
        } else {
            state = State::Stop;
        }
    }
    animationTime += dT;
    totalAnimationTime += dT;
}

namespace Ui {

void UiTypewriteTextPopulator::Describe(TypeBuilder<UiTypewriteTextPopulator>& type) {
    type.Base<UiTextPopulatorOf<Engine::Text>>().Field("letterPause", &UiTypewriteTextPopulator::letterPause);
}

void UiTypewriteTextPopulator::Refresh() {
    UiTextPopulatorOf<Engine::Text>::Refresh();
    Engine::Text* target = text.Get();
    if (!target) return;
    const std::string& shown = target->GetText();
    if (shown != typedText) {
        // The formatted text changed: a new run, from nothing.
        typedText = shown;
        typewrite.reset();
        if (!typedText.empty()) typewrite.emplace(typedText, letterPause);
    }
    // The base writes the whole text; until the run is done the revealed part is shown.
    if (!typewrite || typewrite->Complete()) return;
    target->SetText(typewrite->Text());
    // A routine ends when its object is switched off: a run cut short that way types on once it is back.
    if (!typing.IsRunning()) typing = StartRoutine(UpdateAnimation());
}

Routine UiTypewriteTextPopulator::UpdateAnimation() {
    if (typewrite) typewrite->Play();
    while (typewrite && !typewrite->Complete()) {
        typewrite->Play();
        typewrite->EngineFrame(Time().DeltaTime());
        if (Engine::Text* target = text.Get()) target->SetText(typewrite->Text());
        co_await NextFrame{};
    }
}

void RegisterTypewrite() {
    Register<UiTypewriteTextPopulator>();
}

}  // namespace Ui
}  // namespace Kelvane
