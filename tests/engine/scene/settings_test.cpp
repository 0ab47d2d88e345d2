/*
 * Checks that settings stored as text are read back as text, flags or numbers, with a fallback for
 * missing or empty ones.
 */
#include "engine/scene/settings.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(Settings, ReadsValuesOfEachKind) {
    Settings settings;
    settings.Set("serverUrl", "https://localhost");
    settings.Set("showDebugAdverts", "TRUE");
    settings.Set("verbose", "0");
    settings.Set("scale", "1.5");
    settings.Set("empty", "");
    // Setting a name again replaces its value, so 2.5 is read below.
    settings.Set("scale", "2.5");

    EXPECT_EQ(settings.Text("serverUrl"), "https://localhost");
    EXPECT_EQ(settings.Text("missing"), "");
    EXPECT_TRUE(settings.Flag("showDebugAdverts"));
    EXPECT_FALSE(settings.Flag("verbose", true));
    EXPECT_TRUE(settings.Flag("missing", true));
    // An empty value counts as present for Has but gives the fallback here.
    EXPECT_TRUE(settings.Flag("empty", true));
    EXPECT_EQ(settings.Number("scale"), 2.5);
    EXPECT_EQ(settings.Number("missing", 7), 7);
    EXPECT_EQ(settings.Number("empty", 7), 7);
    EXPECT_TRUE(settings.Has("empty"));
    EXPECT_FALSE(settings.Has("missing"));
}

TEST(Settings, RefusesAValueOfTheWrongKind) {
    Settings settings;
    settings.Set("serverUrl", "https://localhost");
    // Text that cannot be read as the kind asked for throws instead of giving the fallback.
    EXPECT_THROW(settings.Flag("serverUrl"), FormatError);
    EXPECT_THROW(settings.Number("serverUrl"), FormatError);
}

}  // namespace
}  // namespace Engine
