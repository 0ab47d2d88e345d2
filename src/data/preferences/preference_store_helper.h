#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Kelvane::Helper {

/// Booleans and doubles in the preference store, which holds neither. Their encodings are the stored format of the
/// flags and balances of everything above: a boolean is the integer 1 or 0, a double the text of `FormatDouble`.
class PreferenceStoreHelper {
public:
    /// The stored integer is not 0; `defaultValue` when the key is absent.
    static bool GetBoolean(std::string_view key, bool defaultValue);
    static void SetBoolean(std::string_view key, bool value);
    /// The stored text read by `ParseDouble`. `defaultValue` when the key is absent or the text does not parse, and 0
    /// for a not-a-number or an infinity, stored or given. Allocates nothing.
    static double GetDouble(std::string_view key, double defaultValue);
    static void SetDouble(std::string_view key, double value);

    /// 17 significant digits with trailing zeros dropped, which reads back the identical value, invariant: "0.1" is
    /// "0.10000000000000001", 1e20 is "1E+20", and the others are "NaN", "Infinity" and "-Infinity". Plain notation
    /// for decimal exponents from -4 to 16, scientific outside.
    static std::string FormatDouble(double value);
    /// Invariant text in the most permissive form: white space around, a sign before or after, parentheses for a
    /// negative value, group separators ",", an exponent and the currency sign "¤"; also "NaN", "Infinity" and
    /// "-Infinity". Empty when the text is none of that, such as hexadecimal.
    static std::optional<double> ParseDouble(std::string_view text);
};

}  // namespace Kelvane::Helper
