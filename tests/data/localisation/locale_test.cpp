/*
 * Checks how the device's language, script and country become codes, region rules and a culture.
 * SetDevice replaces the SystemLocale service, and the Locale functions without arguments read it
 * at the call, so a test sets the device before asking.
 */
#include "data/localisation/locale.h"

#include "engine/platform/system_locale.h"
#include "support/engine_test.h"

namespace Kelvane {
namespace {

class LocaleTest : public Testing::EngineTest {
protected:
    void SetDevice(std::string language, std::string script, std::string country) {
        app->Provide<Engine::SystemLocale>(std::make_shared<Engine::SystemLocale>(language, script, country));
    }
};

TEST_F(LocaleTest, TellsTheDevicesLanguageWithItsScriptAndRegion) {
    SetDevice("zh", "Hant", "tw");
    // The language part is lower case with the script joined on, the region upper case; Identifier
    // differs from LanguageCode only in the underscore before the region.
    EXPECT_EQ(Locale::Language(), "zh-hant");
    EXPECT_EQ(Locale::Region(), "TW");
    EXPECT_EQ(Locale::LanguageCode(), "zh-hant-TW");
    EXPECT_EQ(Locale::Identifier(), "zh-hant_TW");
    EXPECT_FALSE(Locale::EuRegion());
    EXPECT_EQ(Locale::CultureInfo().monthNames, Engine::Culture::FromLocale("zh-Hant-TW").monthNames);
    // Had the lookup fallen back to the invariant culture, the month names would match here.
    EXPECT_NE(Locale::CultureInfo().monthNames, Engine::Culture::Invariant().monthNames);
}

TEST_F(LocaleTest, KnowsTheRegionsUnderEuRules) {
    EXPECT_TRUE(Locale::IsGdprRegion("gb"));
    EXPECT_TRUE(Locale::IsEuRegion("gb"));  // Still in the list.
    EXPECT_TRUE(Locale::IsEuRegion("fr"));
    EXPECT_FALSE(Locale::IsEuRegion("CH"));
    EXPECT_FALSE(Locale::IsGdprRegion("US"));
    SetDevice("de", "", "DE");
    EXPECT_TRUE(Locale::GdprRegion());
    EXPECT_EQ(Locale::CultureInfo().decimalSeparator, ",");
}

TEST_F(LocaleTest, AnUnknownCultureIsThatOfEnUs) {
    SetDevice("xx", "", "QQ");
    // The code still tells the device's own values; only the culture falls back to en-US.
    EXPECT_EQ(Locale::LanguageCode(), "xx-QQ");
    EXPECT_EQ(Locale::CultureInfo().monthNames, Engine::Culture::FromLocale("en-US").monthNames);
    EXPECT_EQ(Locale::CultureInfo().decimalSeparator, ".");
}

}  // namespace
}  // namespace Kelvane
