/*
 * Checks how booleans and doubles are kept in a preference store of integers, floats and strings.
 * Tests write or read the store directly as well as through the helper, so the stored form is
 * pinned along with the round trip. Many defaults, such as -1, differ from the value expected,
 * which tells a fallback from a value read. PlayerPreferences, tested last, throws for a missing
 * key where the helper falls back.
 */
#include "data/preferences/preference_store_helper.h"

#include <cmath>
#include <limits>

#include "data/preferences/player_preferences.h"
#include "engine/platform/preferences.h"
#include "support/allocations.h"
#include "support/engine_test.h"

namespace Kelvane {
namespace {

using Helper::PreferenceStoreHelper;
using Testing::Fails;
using Utilities::PlayerPreferences;

class PreferenceStoreHelperTest : public Testing::EngineTest {
protected:
    Engine::Preferences& Store() { return app->Service<Engine::Preferences>(); }
};

TEST_F(PreferenceStoreHelperTest, StoresBooleansAsIntegers) {
    PreferenceStoreHelper::SetBoolean("flag", true);
    EXPECT_EQ(Store().GetInt("flag", -1), 1);
    EXPECT_TRUE(PreferenceStoreHelper::GetBoolean("flag", false));
    PreferenceStoreHelper::SetBoolean("flag", false);
    EXPECT_EQ(Store().GetInt("flag", -1), 0);

    Store().SetInt("five", 5);
    Store().SetString("text", "1");
    EXPECT_TRUE(PreferenceStoreHelper::GetBoolean("five", false));
    EXPECT_FALSE(PreferenceStoreHelper::GetBoolean("text", true));  // Present, but no integer: 0.
    EXPECT_TRUE(PreferenceStoreHelper::GetBoolean("absent", true));
}

TEST_F(PreferenceStoreHelperTest, WritesDoublesInTheirStoredFormAndReadsThemBackIdentical) {
    // Values are written with up to 17 significant digits, trailing zeros dropped, which is enough
    // to get the same double back. 1e16 has exactly 17 digits and is written plainly; 1e17 has 18
    // and takes an exponent. At the small end 0.0001 is still plain and 1e-05 is not.
    const std::pair<double, std::string_view> cases[] = {
        {0.1, "0.10000000000000001"},
        {1e20, "1E+20"},
        {123.5, "123.5"},
        {250, "250"},
        {-2.5, "-2.5"},
        {1e17, "1E+17"},
        {1e16, "10000000000000000"},
        {0.0001, "0.0001"},
        {1.0000000000000001e-05, "1.0000000000000001E-05"},
        {1.7976931348623157e308, "1.7976931348623157E+308"},
        {5e-324, "4.9406564584124654E-324"},
    };
    for (const auto& [value, written] : cases) {
        PreferenceStoreHelper::SetDouble("money", value);
        EXPECT_EQ(Store().GetString("money"), written);
        EXPECT_EQ(PreferenceStoreHelper::GetDouble("money", -1), value) << written;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN(), infinity = std::numeric_limits<double>::infinity();
    const std::pair<double, std::string_view> special[] = {
        {nan, "NaN"}, {infinity, "Infinity"}, {-infinity, "-Infinity"}};
    for (const auto& [value, written] : special) {
        PreferenceStoreHelper::SetDouble("money", value);
        EXPECT_EQ(Store().GetString("money"), written);
        // These are stored as words and recognised on reading, but a double that is not finite
        // reads as 0, not as the default -1.
        EXPECT_EQ(PreferenceStoreHelper::GetDouble("money", -1), 0) << written;
    }
}

TEST_F(PreferenceStoreHelperTest, ReadsTextInThePermissiveForm) {
    const std::pair<std::string_view, double> accepted[] = {
        {"1,000.5", 1000.5}, {"(2)", -2},     {" 3.25\t", 3.25}, {"2-", -2},  {"+4", 4},
        {"\u00A45", 5},      {"5 \u00A4", 5}, {"1e3", 1000},     {".5", 0.5}, {"1E400", 0},  // Infinite: 0.
    };
    for (const auto& [text, value] : accepted) {
        Store().SetString("money", text);
        EXPECT_EQ(PreferenceStoreHelper::GetDouble("money", -1), value) << text;
    }
    // Refused text gives the default. 1,0.0,0 has a comma after the decimal point, (1 lacks its
    // closing bracket, and inf and nan are not the stored words Infinity and NaN, which read as 0.
    for (std::string_view text : {"abc", "", "0x10", "inf", "nan", "1.5.2", "1e", "--1", "(1", "1,0.0,0", "1 2"}) {
        Store().SetString("money", text);
        EXPECT_EQ(PreferenceStoreHelper::GetDouble("money", -1), -1) << text;
    }
}

TEST_F(PreferenceStoreHelperTest, AnAbsentDoubleIsTheDefaultAndReadingItAllocatesNothing) {
    Store().SetInt("integer", 3);
    PreferenceStoreHelper::SetDouble("money", 1234.5678);
    // The counter starts after the two writes, which may allocate, and is read last, so it covers
    // the five reads between.
    const Testing::AllocationCounter allocations;
    EXPECT_EQ(PreferenceStoreHelper::GetDouble("absent", 2.5), 2.5);
    EXPECT_EQ(PreferenceStoreHelper::GetDouble("integer", 2.5), 2.5);
    // The rule for values that are not finite holds for the default too.
    EXPECT_EQ(PreferenceStoreHelper::GetDouble("absent", std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(PreferenceStoreHelper::GetDouble("money", 0), 1234.5678);
    EXPECT_TRUE(PreferenceStoreHelper::GetBoolean("integer", false));
    EXPECT_EQ(allocations.Count(), 0);
}

TEST_F(PreferenceStoreHelperTest, PlayerPreferencesAreStrictAboutMissingKeys) {
    EXPECT_THAT([] { PlayerPreferences::GetString("coins"); },
                Fails<Engine::KeyNotFoundError>("Key [coins] was not found in the player preferences!"));
    EXPECT_THAT([] { PlayerPreferences::GetInt("coins"); }, Fails<Engine::KeyNotFoundError>("Key [coins]"));
    // The default is returned but not stored, whatever the name says: HasKey still finds nothing
    // afterwards.
    EXPECT_EQ(PlayerPreferences::GetStringOrSetDefault("coins", "none"), "none");
    EXPECT_EQ(PlayerPreferences::GetIntOrSetDefault("coins", 4), 4);
    EXPECT_FALSE(PlayerPreferences::HasKey("coins"));

    PlayerPreferences::SetInt("coins", 12);
    PlayerPreferences::SetFloat("volume", 0.5f);
    EXPECT_EQ(PlayerPreferences::GetInt("coins"), 12);
    EXPECT_EQ(PlayerPreferences::GetFloat("volume"), 0.5f);
    EXPECT_EQ(PlayerPreferences::GetString("coins"), "");  // There, but of another kind.
    PlayerPreferences::DeleteKey("coins");
    EXPECT_FALSE(PlayerPreferences::HasKey("coins"));
    PlayerPreferences::DeleteAll();
    EXPECT_FALSE(PlayerPreferences::HasKey("volume"));
}

}  // namespace
}  // namespace Kelvane
