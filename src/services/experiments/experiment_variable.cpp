/*
 * Moves variables to and from text: the storage helpers keep an override as text in the
 * preferences, and the kinds parse and write the values. `Variable` uses both, and an empty
 * optional from `Parse` is what makes `SetValue` refuse a text and leave the value alone.
 */
#include "services/experiments/experiment_variable.h"

#include <array>

#include "engine/platform/preferences.h"
#include "engine/scene/application.h"

namespace Template {

namespace Detail {

// The id "game_limit_1" gives "StoredExperimentsgame_limit_1"; after a change of id or prefix,
// overrides already stored are no longer found.
std::string StoredExperimentKey(std::string_view id) {
    return "StoredExperiments" + std::string(id);
}

std::string_view StoredExperimentText(std::string_view id) {
    return App().Service<Preferences>().GetString(StoredExperimentKey(id));
}

void StoreExperimentText(std::string_view id, std::string_view text) {
    App().Service<Preferences>().SetString(StoredExperimentKey(id), text);
}

}  // namespace Detail

std::optional<int> IntegerKind::Parse(std::string_view text) {
    return ParseInt(text);
}

std::string IntegerKind::Text(int value) {
    return std::to_string(value);
}

std::optional<double> DoubleKind::Parse(std::string_view text) {
    return ParseDouble(text, Culture::Invariant());
}

std::string DoubleKind::Text(double value) {
    return FormatNumber(value);
}

// The whole word must match, so "YES" is true, but "2" gives no value rather than true.
std::optional<bool> BooleanKind::Parse(std::string_view text) {
    static constexpr std::array<std::string_view, 4> trueValues{"true", "1", "yes", "on"};
    static constexpr std::array<std::string_view, 4> falseValues{"false", "0", "no", "off"};
    const std::string lower = ToLowerAscii(text);
    for (std::string_view word : trueValues) {
        if (lower == word) return true;
    }
    for (std::string_view word : falseValues) {
        if (lower == word) return false;
    }
    return std::nullopt;
}

std::optional<Vector2> Vector2Kind::Parse(std::string_view text) {
    const std::string plain = ReplaceAll(ReplaceAll(text, "(", ""), ")", "");
    const std::vector<std::string> parts = Split(plain, ',');
    // "(120, 50)" leaves two parts, while "120" or "1,2,3" is refused.
    if (parts.size() != 2) return std::nullopt;
    const std::optional<double> x = ParseDouble(parts[0]), y = ParseDouble(parts[1]);
    if (!x || !y) return std::nullopt;
    return Vector2(static_cast<float>(*x), static_cast<float>(*y));
}

std::string Vector2Kind::Text(Vector2 value) {
    return "(" + FormatNumber(value.x, "0.0") + ", " + FormatNumber(value.y, "0.0") + ")";
}

}  // namespace Template
