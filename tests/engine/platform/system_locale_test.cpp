/*
 * Runs tables of POSIX-style names through the parser and compares language, script and country,
 * then checks that the lookup takes both hyphens and underscores and refuses unfamiliar names.
 */
#include "engine/platform/system_locale.h"

#include <gmock/gmock.h>

namespace Engine {
namespace {

TEST(SystemLocaleTest, ReadsPosixNames) {
    struct Case {
        std::string_view name, language, script, country;
    };
    // The first four names carry no real locale and fall back to en and US. A modifier after the
    // at sign becomes a script for latin but leaves it empty for euro.
    const Case cases[] = {
        {"C", "en", "", "US"},
        {"POSIX", "en", "", "US"},
        {"", "en", "", "US"},
        {"C.UTF-8", "en", "", "US"},
        {"pt_BR.UTF-8", "pt", "", "BR"},
        {"de_DE@euro", "de", "", "DE"},
        {"sr_RS@latin", "sr", "Latn", "RS"},
        {"zh_TW.UTF-8", "zh", "", "TW"},
        {"fr", "fr", "", ""},
    };
    for (const Case& example : cases) {
        const SystemLocale locale = SystemLocale::Parse(example.name);
        EXPECT_EQ(locale.language, example.language) << example.name;
        EXPECT_EQ(locale.script, example.script) << example.name;
        EXPECT_EQ(locale.country, example.country) << example.name;
    }
}

TEST(SystemLocaleTest, KnowsTheLocalesOfTheCultureData) {
    for (std::string_view name : {"en-US", "pt_BR", "zh-Hant-TW", "de", "fr-CA"})
        EXPECT_TRUE(SystemLocale::IsKnown(name)) << name;
    for (std::string_view name : {"xx-YY", "", "en-QQ"}) EXPECT_FALSE(SystemLocale::IsKnown(name)) << name;
}

}  // namespace
}  // namespace Engine
