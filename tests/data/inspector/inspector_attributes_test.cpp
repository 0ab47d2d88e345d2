/*
 * Checks the attributes that limit what an inspector field accepts, and the asset classes that
 * pass editor calls on to tools. The attributes are built directly and asked about sample strings.
 * The assets do no work of their own in these tests: they call an action or raise an event that
 * the test supplies, and the test records what arrives.
 */
#include "data/inspector/inspector_attributes.h"

#include "data/data_test.h"

namespace Kelvane::Testing {
namespace {

using ::Testing::Fails;

enum class Shade { Light, DeepBlue };
// The names come from this list, not from the enum itself, so an enumerator left out here would be
// unknown to Of.
BOOST_DESCRIBE_ENUM(Shade, Light, DeepBlue)

TEST(InspectorAttributesTest, IdentifierStringsAllowOnlyTheirCharacters) {
    const IdentifierStringAttribute identifier(true, true, false, true, false, false, "Id");
    EXPECT_TRUE(identifier.IsValid("abc_1"));
    EXPECT_FALSE(identifier.IsValid("a-b"));
    EXPECT_FALSE(identifier.IsValid("a b"));
    EXPECT_EQ(identifier.label, "Id");
    EXPECT_TRUE(IdentifierStringAttribute(false, false, true, false, true, true).IsValid("- ~"));
    // With each flag off no character is allowed, and the constructor throws instead of making a
    // check that nothing passes.
    EXPECT_THROW(IdentifierStringAttribute(false, false, false, false, false, false), std::regex_error);
}

TEST(InspectorAttributesTest, EnumerationStringsKnowTheirNames) {
    const auto names = EnumerationStringAttribute::Of<Shade>(true);
    EXPECT_THAT(names.Names, testing::ElementsAre("Light", "DeepBlue"));
    EXPECT_EQ(names.TryGetIndex("DEEPBLUE"), 1);
    // Without the argument, letter case counts, so "deepblue" finds nothing.
    EXPECT_EQ(EnumerationStringAttribute::Of<Shade>().TryGetIndex("deepblue"), std::nullopt);
    // The two names are equal once case is ignored, so a lookup could not tell them apart and
    // construction is refused.
    EXPECT_THROW(EnumerationStringAttribute({"Blue", "BLUE"}, true), DuplicateKeyError);
}

class EditorHooksTest : public DataTest {};

TEST_F(EditorHooksTest, HandTheCallsToTheTools) {
    auto exporter = MakeAsset<Json::DataStorageExportAsset>();
    EXPECT_EQ(exporter->ExportPath(), std::nullopt);
    // Export needs an action to call and throws until one is set.
    EXPECT_THAT([&] { exporter->Export(); }, Fails<InvalidOperationError>());
    exporter->tempExportPath = "tables/out";
    exporter->indented = true;
    // The empty optional tells an action that never ran from one that was given false.
    std::optional<bool> exported;
    exporter->SetExportAction([&](bool indented) { exported = indented; });
    exporter->Export();
    EXPECT_EQ(exported, true);
    EXPECT_EQ(exporter->ExportPath(), Io::Path::SystemPath("tables/out"));

    auto sheets = MakeAsset<Google::GoogleSheetsDataStorageAsset>();
    int fetched = 0;
    const Connection connection = sheets->FetchSheetCalled.Add([&](Object&) { ++fetched; });
    sheets->FetchSheet(*exporter);
    EXPECT_EQ(fetched, 1);
}

}  // namespace
}  // namespace Kelvane::Testing
