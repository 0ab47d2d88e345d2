#include "template/helpers/template_game_helper.h"

#include "engine/scene/settings.h"
#include "template/template_test.h"

namespace Kelvane::Testing {
namespace {

using Template::TemplateGameHelper;
using Type = TemplateGameHelper::DeepLinkType;

class TemplateGameHelperTest : public TemplateTest {};

TEST_F(TemplateGameHelperTest, OnlyHttpsLinksOnTheHostOrBelowItAreDeepLinks) {
    struct Case {
        std::string url, suffix;
        bool deepLink;
    };
    for (const Case& test : std::vector<Case>{{"https://go.page.link/x/LtlBrv", "page.link", true},
                                              {"https://PAGE.LINK/x", "page.link", true},
                                              {"https://evilpage.link/x", "page.link", false},
                                              {"https://page.link.evil.com/x", "page.link", false},
                                              {"http://go.page.link/x", "page.link", false},
                                              {"https://go.page.link/x", "", false}}) {
        EXPECT_EQ(TemplateGameHelper::IsDeepLink(test.url, test.suffix), test.deepLink) << test.url;
    }
    EXPECT_THAT([] { TemplateGameHelper::IsDeepLink("not a link", "page.link"); }, ::Testing::Fails<FormatError>());
}

TEST_F(TemplateGameHelperTest, ConvertsThePromotionKindAndLeavesOtherLinks) {
    app->GetSettings().Set("dynamicLinkHost", "page.link");
    EXPECT_EQ(TemplateGameHelper::ConvertStoreUrl("https://go.page.link/a/LtlBrv?x=1#y", "id", Type::StreakPlay),
              "https://go.page.link/a/StrkPly");
    EXPECT_EQ(TemplateGameHelper::ConvertStoreUrl("https://store.example/a/LtlBrv", "id", Type::StreakPlay),
              "https://store.example/a/LtlBrv");
    EXPECT_EQ(TemplateGameHelper::GetDeepLinkPrefix(Type::StreakOpen), "So");
    EXPECT_THAT([] { TemplateGameHelper::GetDeepLinkKey(static_cast<Type>(9)); },
                ::Testing::Fails<NotImplementedError>("Deep link type: 9: not supported"));
}

}  // namespace
}  // namespace Kelvane::Testing
