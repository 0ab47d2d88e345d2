/*
 * Turns numbers into text and into progress fractions. SetNumber rounds and stores a number, and
 * FormatText formats what the virtual AssignedText makes of it, so a subclass can change the
 * wording alone. A counting text derives its number from the playback time of its animation node
 * each time it is formatted, so nothing has to push values into it. The progress nodes link the
 * two sides: one writes a number text when its fraction is read, the other computes its fraction
 * from a counting text.
 */
#include "ui/model/nodes/number_nodes.h"

#include <algorithm>
#include <cmath>

#include "data/localisation/locale.h"
#include "engine/core/format.h"
#include "ui/model/ui_manager.h"

namespace Kelvane::Ui {

void UiDataStorageNodeNumberText::Describe(TypeBuilder<UiDataStorageNodeNumberText>& type) {
    using Self = UiDataStorageNodeNumberText;
    type.Base<UiDataStorageNodeRawText>()
        .Field("valueRoundingOption", &Self::valueRoundingOption)
        .Field("stringFormat", &Self::stringFormat)
        .Field("number", &Self::number)
        .Field("displayShortText", &Self::displayShortText);
}

void UiDataStorageNodeNumberText::SetNumber(double value) {
    switch (valueRoundingOption) {
        case ValueRoundingOption::None: break;
        case ValueRoundingOption::Floor: value = std::floor(value); break;
        case ValueRoundingOption::Ceiling: value = std::ceil(value); break;
        // The default rounding mode takes halves to the even neighbour.
        case ValueRoundingOption::Round: value = std::nearbyint(value); break;
        // Halves go to the even ten: 25 becomes 2.5, then 2, then 20, while 35 becomes 3.5, then
        // 4, then 40.
        case ValueRoundingOption::RoundToNearest10: value = std::nearbyint(value / 10) * 10; break;
        // Throws before the assignment below, so the stored number keeps its earlier value. A
        // value without an enumerator name is reported by its integer.
        default: {
            const std::string_view name = EnumName(valueRoundingOption);
            throw InvalidOperationError(
                "Unsupported rounding option: " +
                (name.empty() ? std::to_string(static_cast<int>(valueRoundingOption)) : std::string(name)));
        }
    }
    number = value;
}

// The first setting that applies wins: the node's own text when formatting is bypassed, then the
// short form, then the format pattern with the current culture.
std::string UiDataStorageNodeNumberText::AssignedText() const {
    if (bypassFormatting) return text.Value();
    if (displayShortText) return UiManager::ShortValue(number);
    return FormatNumber(number, stringFormat, Locale::CultureInfo());
}

std::string UiDataStorageNodeNumberText::FormatText(const std::string&) const {
    return UiDataStorageNodeRawText::FormatText(AssignedText());
}

std::string UiDataStorageNodeOrdinalNumber::ToOrdinalString(int number) {
    // Zero and negative numbers get no suffix, so the remainders below are taken of positive
    // numbers only.
    if (number <= 0) return std::to_string(number);
    const int lastTwo = number % 100;
    const char* suffix = "th";
    // 11, 12 and 13 keep "th" in every hundred: 112 leaves 12 and gives "112th", while 122 leaves
    // 22 and gives "122nd".
    if (lastTwo < 11 || lastTwo > 13) {
        if (number % 10 == 1) suffix = "st";
        if (number % 10 == 2) suffix = "nd";
        if (number % 10 == 3) suffix = "rd";
    }
    return std::to_string(number) + suffix;
}

std::string UiDataStorageNodeOrdinalNumber::AssignedText() const {
    // Saturates, as every float-to-integer cast here does.
    const double truncated = std::trunc(number);
    // Casting a double outside the range of int is undefined, so the value is limited first. NaN
    // becomes 0, and 1e12 gives "2147483647th".
    const double limited = std::isnan(truncated) ? 0 : std::clamp(truncated, -2147483648.0, 2147483647.0);
    return ToOrdinalString(static_cast<int>(limited));
}

void UiDataStorageNodeNumberCountText::Describe(TypeBuilder<UiDataStorageNodeNumberCountText>& type) {
    using Self = UiDataStorageNodeNumberCountText;
    type.Base<UiDataStorageNodeNumberText>()
        .Field("animateCountDataStorage", &Self::animateCountDataStorage)
        .Field("linearDuration", &Self::linearDuration)
        .Field("perInterval", &Self::perInterval);
}

// Sets the animation's length from the distance. With linearDuration 0.5 and perInterval, a count
// from 10 to 30 lasts 0.5 * 20 = 10; without perInterval it lasts 0.5. The distance is taken as
// absolute, so counting down works alike, and equal ends give a length of 0 per interval.
void UiDataStorageNodeNumberCountText::SetCountValues(double start, double target) {
    startValue = start;
    targetValue = target;
    float duration = linearDuration;
    if (perInterval) duration *= std::abs(static_cast<float>(target - start));
    Require(animateCountDataStorage).SetAnimationTimeValues(duration);
}

// Interpolates without rounding: from 100 to 200 at a playback time of 0.25 this is 125. The count
// progress reads this value, so its bar does not jump from one whole number to the next.
double UiDataStorageNodeNumberCountText::RawCurrentValue() const {
    const UiDataStorageNodeAnimate& driver = Require(animateCountDataStorage);
    return startValue + driver.NormalizedPlaybackTime() * (targetValue - startValue);
}

// Only Ceiling and Floor are applied here. The other roundings take effect in FormatText, where
// SetNumber applies the option; a value already rounded up or down passes through that unchanged.
double UiDataStorageNodeNumberCountText::CurrentValue() const {
    const double value = RawCurrentValue();
    if (valueRoundingOption == ValueRoundingOption::Ceiling) return std::ceil(value);
    if (valueRoundingOption == ValueRoundingOption::Floor) return std::floor(value);
    return value;
}

// The number has to be written before the base formats it. Number() therefore gives the count as
// of the last SetNumber, not the live one.
std::string UiDataStorageNodeNumberCountText::FormatText(const std::string& originalText) const {
    // Formatting shows the count as it stands, so it writes the number it shows.
    const_cast<UiDataStorageNodeNumberCountText*>(this)->SetNumber(CurrentValue());
    return UiDataStorageNodeNumberText::FormatText(originalText);
}

void UiDataStorageNodeNumberCountText::RemapReferences(ReferenceMap& map) {
    UiDataStorageNodeNumberText::RemapReferences(map);
    map.TryRemap(animateCountDataStorage);
}

void UiDataStorageNodeProgress::Describe(TypeBuilder<UiDataStorageNodeProgress>& type) {
    type.Base<UiDataStorageNode>()
        .Field("defaultValue", &UiDataStorageNodeProgress::defaultValue)
        .Field("progressValue", &UiDataStorageNodeProgress::progressValue);
}

void UiDataStorageNodeProgressNumber::Describe(TypeBuilder<UiDataStorageNodeProgressNumber>& type) {
    type.Base<UiDataStorageNodeProgress>()
        .Field("numberText", &UiDataStorageNodeProgressNumber::numberText)
        .Field("lowValue", &UiDataStorageNodeProgressNumber::lowValue)
        .Field("highValue", &UiDataStorageNodeProgressNumber::highValue);
}

float UiDataStorageNodeProgressNumber::Progress() const {
    const float progress = UiDataStorageNodeProgress::Progress();
    Require(numberText).SetNumber(lowValue + (highValue - lowValue) * std::clamp(progress, 0.f, 1.f));
    return progress;
}

void UiDataStorageNodeNumberCountProgress::Describe(TypeBuilder<UiDataStorageNodeNumberCountProgress>& type) {
    type.Base<UiDataStorageNodeProgress>()
        .Field("numberCountText", &UiDataStorageNodeNumberCountProgress::numberCountText)
        .Field("minimumValue", &UiDataStorageNodeNumberCountProgress::minimumValue)
        .Field("maximumValue", &UiDataStorageNodeNumberCountProgress::maximumValue);
}

float UiDataStorageNodeNumberCountProgress::Progress() const {
    // The stored progress value counts only while no counting text is linked.
    if (!numberCountText) return UiDataStorageNodeProgress::Progress();
    // An empty range would divide by zero below.
    if (minimumValue == maximumValue) return 0;
    const auto value = static_cast<float>(numberCountText->RawCurrentValue());
    // Between 100 and 300 a count of 150 gives 0.25, and 350 is held at 1. A reversed range works
    // too: from 300 to 100, a count of 250 gives -50 / -200 = 0.25.
    return std::clamp((value - minimumValue) / (maximumValue - minimumValue), 0.f, 1.f);
}

void UiDataStorageNodeNumberCountProgress::RemapReferences(ReferenceMap& map) {
    UiDataStorageNodeProgress::RemapReferences(map);
    map.TryRemap(numberCountText);
}

void RegisterNumberNodes() {
    Register<UiDataStorageNodeNumberText, UiDataStorageNodeOrdinalNumber, UiDataStorageNodeNumberCountText,
             UiDataStorageNodeProgress, UiDataStorageNodeProgressNumber, UiDataStorageNodeNumberCountProgress>();
}

}  // namespace Kelvane::Ui
