#include "ui/model/ui_manager.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/format.h"

namespace Kelvane::Ui {

namespace {

constexpr std::array<const char*, 22> stringSuffixes = {"K",  "M",  "B",  "T",  "AA", "BB", "CC", "DD",
                                                        "EE", "FF", "GG", "HH", "II", "JJ", "KK", "LL",
                                                        "MM", "NN", "OO", "PP", "QQ", "RR"};

}  // namespace

float UiManager::DeltaTime() const {
    return std::min(Time().UnscaledDeltaTime(), maximumDeltaTime) * timeScale;
}

std::string UiManager::ShortValue(double value) {
    const Culture& culture = Culture::Invariant();
    if (!std::isfinite(value)) return FormatNumber(value, "0", culture);
    // The sign stands apart, so that a negative number shows as many digits as its magnitude.
    const double magnitude = std::abs(value);
    const std::string digits = FormatNumber(magnitude, "0", culture);
    const std::size_t length = digits.size();
    if (length < 5) return FormatNumber(value, "0.##", culture);
    const std::string sign = value < 0 ? culture.negativeSign : "";

    std::string shown = digits.substr(0, 3);
    const std::size_t group = (length - 1) / 3;
    if (group > stringSuffixes.size()) return sign + shown.insert(1, ".") + "e" + std::to_string(length - 1);
    const std::size_t lead = 1 + (length - 1) % 3;
    if (lead < 3) shown.insert(lead, ".");
    return sign + shown + stringSuffixes[group - 1];
}

}  // namespace Kelvane::Ui
