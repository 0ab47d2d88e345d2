/*
 * Checks the small helpers for mail, file addresses, screen size, device data, build settings and
 * sharing. The tests replace services of the running application, such as the screen, the device
 * information and the URL opener, and then call static helpers that read them. A value set in a
 * test therefore stays in force until that test replaces it, which the screen test relies on
 * between its steps.
 */
#include "data/helpers/application_helper.h"
#include "data/helpers/device_helper.h"
#include "data/helpers/email_helper.h"

#include "data/data_test.h"
#include "engine/platform/device_info.h"
#include "engine/platform/input.h"
#include "engine/platform/uri.h"
#include "engine/platform/url_opener.h"
#include "support/recording_opener.h"

namespace Kelvane::Testing {
namespace {

using namespace Helper;
using ::Testing::Fails;

class HelpersTest : public DataTest {
protected:
    void SetScreen(float width, float height, float dpi) { App().Service<Input>().SetScreen({width, height}, dpi); }
};

TEST_F(HelpersTest, ChecksMailAddresses) {
    std::string padded = "  kit@example.com ";
    EXPECT_TRUE(EmailHelper::ValidateAddress(padded));
    // The address is taken by reference and trimmed in place, even though the call only asks
    // whether it is valid.
    EXPECT_EQ(padded, "kit@example.com");
    // Each text is copied into a changeable string because the check may trim it; three spaces
    // become an empty address and are refused.
    for (std::string bad : {"kit@example.", "@example.com", "kit@", "kit.example.com", "", "   "}) {
        EXPECT_FALSE(EmailHelper::ValidateAddress(bad)) << bad;
    }
    // A space becomes %20 and a plus %2B, so neither can be mistaken for the other in a query.
    EXPECT_EQ(EmailHelper::EscapeText("a b+c"), "a%20b%2Bc");
}

TEST_F(HelpersTest, WritesAMailWhoseAddressCannotAddFields) {
    // Provide returns the base type, so the cast brings back the recorder and its list of opened
    // addresses.
    auto& opener = static_cast<::Testing::RecordingOpener&>(App().Provide<UrlOpener>(
        std::make_shared<::Testing::RecordingOpener>(std::vector<std::string>{"http", "https"})));
    EXPECT_TRUE(EmailHelper::SendEmail(" kit@example.com ", "Hi there", "a&b"));
    // The question mark and equals sign in the address are escaped, so "bcc" stays part of the
    // address and starts no field.
    EXPECT_TRUE(EmailHelper::SendEmail("a@b?bcc=x", "s", "b"));
    // A refused address opens nothing, which is why the list below has two entries for three
    // calls.
    EXPECT_FALSE(EmailHelper::SendEmail("nobody", "s", "b"));
    EXPECT_THAT(opener.opened, testing::ElementsAre("mailto:kit@example.com?subject=Hi%20there&body=a%26b",
                                                    "mailto:a@b%3Fbcc%3Dx?subject=s&body=b"));
}

TEST_F(HelpersTest, GivesTheAddressOfAFile) {
    EXPECT_EQ(FilenameHelper::GetFileUrl(Io::Path::SystemPath("/data/My Files/a.txt")),
              "file:///data/My%20Files/a.txt");
}

TEST_F(HelpersTest, MeasuresTheScreen) {
    // A density of 0 means unknown. ScreenDpi then assumes a 5.5 inch diagonal: 2202.9 / 5.5 is
    // about 400.5 dots per inch, so two inches make about 801 pixels.
    SetScreen(1080, 1920, 0);
    const float diagonal = std::hypot(1080.f, 1920.f);
    EXPECT_NEAR(diagonal, 2202.9f, 0.1f);
    EXPECT_FLOAT_EQ(ScreenSizeHelper::ScreenDpi(), diagonal / 5.5f);
    EXPECT_FLOAT_EQ(ScreenSizeHelper::PhysicalScreenSizeInInches(), 5.5f);
    // DeviceHelper does not take over the assumed 5.5 inches: it gives 0, and the device does not
    // count as a tablet.
    EXPECT_EQ(DeviceHelper::PhysicalScreenSize(), 0);
    EXPECT_FALSE(DeviceHelper::IsTablet());
    // The ratio follows width over height as given, so 1080 by 1920 is unlisted while 1920 by 1080
    // below is sixteen by nine.
    EXPECT_EQ(ScreenSizeHelper::CurrentAspectRatio(), ScreenSizeHelper::AspectRatio::Unlisted);
    EXPECT_FLOAT_EQ(ScreenSizeHelper::ConvertInchesToPixels(2), 2 * diagonal / 5.5f);

    App().Provide<DeviceInfo>(std::make_shared<DeviceInfo>("Pixel", BatteryStatus::Charging, 0.5f));
    std::vector<std::string> keys;
    for (const auto& [key, value] : DeviceHelper::Data()) keys.push_back(key);
    EXPECT_THAT(keys,
                testing::ElementsAre("Platform", "Model", "BatteryStatus", "BatteryLevel", "ScreenSize", "Tablet"));
    EXPECT_EQ(std::get<std::string>(*DeviceHelper::Data().Find("BatteryStatus")), "Charging");
    EXPECT_FALSE(std::get<bool>(*DeviceHelper::Data().Find("Tablet")));

    const std::tuple<float, float, ScreenSizeHelper::AspectRatio> shapes[] = {
        {1024, 768, ScreenSizeHelper::AspectRatio::FourByThree},
        {1920, 1080, ScreenSizeHelper::AspectRatio::SixteenByNine},
        {1280, 800, ScreenSizeHelper::AspectRatio::SixteenByTen},
        {1000, 1000, ScreenSizeHelper::AspectRatio::Unlisted}};
    for (const auto& [width, height, ratio] : shapes) {
        SetScreen(width, height, 160);
        EXPECT_EQ(ScreenSizeHelper::CurrentAspectRatio(), ratio) << width << "x" << height;
    }
    // The diagonal is about 2862 pixels, or 7.2 inches at 400 dots per inch, which counts as a
    // tablet.
    SetScreen(1280, 2560, 400);
    EXPECT_TRUE(DeviceHelper::IsTablet());
    EXPECT_FLOAT_EQ(ScreenSizeHelper::ConvertPixelsToInches(400), 1);
}

TEST_F(HelpersTest, ReadsTheBuildsConfiguration) {
    EXPECT_EQ(ApplicationHelper::CurrentPlatform(), ApplicationConfiguration::Platform::Android);
    EXPECT_EQ(ApplicationHelper::CurrentPlatformName(), "Android");
    EXPECT_THAT([] { ApplicationHelper::BuildNumber(); }, Fails<NotImplementedError>("build number"));
}

TEST_F(HelpersTest, TheDesktopHasNoShareSheet) {
    SocialSharingHelper::ShareImage("Look", "My academy", Io::Path::SystemPath("/tmp/a.png"));
    // Sharing without a share sheet gives one warning and does not throw.
    EXPECT_EQ(::Testing::TakeWarnings("Sharing is not available here"), 1);
}

}  // namespace
}  // namespace Kelvane::Testing
