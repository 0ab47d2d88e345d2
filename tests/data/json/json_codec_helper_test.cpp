/*
 * Checks how described types become JSON and come back, which members the markers select, and
 * which class names the text may ask for. The small structs at the top are the cases: each
 * Describe function pairs members with markers, and the tests compare exact text or the members
 * read. The fixture registers just some of these types, and the tests with class names depend on
 * which ones. The last test looks at the member queries directly and at how their answers are
 * kept.
 */
#include "data/json/json_codec_helper.h"

#include "data/json/reflection_queries.h"

#include "data/data_test.h"
#include "foundation/reflection/serialisation_attributes.h"

namespace Kelvane::Testing {
namespace {

using Json::JsonCodecHelper;
using Json::JsonTypeHandling;
using ::Testing::Fails;

enum class Colourway { Red, DeepBlue };
BOOST_DESCRIBE_ENUM(Colourway, Red, DeepBlue)

struct Visible {
    static void Describe(TypeBuilder<Visible>& type) {
        // Each member stands for one rule: public, non-public but included, ignored, non-public,
        // renamed, enum as text, and enum as number.
        type.Field("shown", &Visible::shown)
            .Field("hidden", &Visible::hidden, NonPublic(), SerialiseIncludeAttribute())
            .Field("ignored", &Visible::ignored, SerialiseIgnoreAttribute())
            .Field("secret", &Visible::secret, NonPublic())
            .Field("identifier", &Visible::identifier, SerialiseNameAttribute("id"))
            .Field("colour", &Visible::colour, SerialiseEnumerationAsStringAttribute("", true))
            .Field("plainColour", &Visible::plainColour);
    }
    int shown = 1, hidden = 2, ignored = 3;
    std::string secret = "s", identifier = "x";
    Colourway colour = Colourway::DeepBlue, plainColour = Colourway::DeepBlue;
};

struct Chosen {
    static void Describe(TypeBuilder<Chosen>& type) {
        // Opting in turns the rule round: a member is written only if it carries an include
        // marker, public or not.
        type.Marked(SerialiseOptInAttribute())
            .Field("plain", &Chosen::plain)
            .Field("kept", &Chosen::kept, NonPublic(), SerialiseIncludeAttribute())
            .Field("unmarked", &Chosen::unmarked, NonPublic());
    }
    int plain = 1, kept = 2, unmarked = 3;
};

struct Wrong {
    static void Describe(TypeBuilder<Wrong>& type) {
        // The marker for enums sits on an int on purpose; describing the type works and the error
        // comes when it is serialised.
        type.Field("count", &Wrong::count, SerialiseEnumerationAsStringAttribute());
    }
    int count = 0;
};

struct WrongRenamed {
    static void Describe(TypeBuilder<WrongRenamed>& type) {
        type.Field("count", &WrongRenamed::count, SerialiseEnumerationAsStringAttribute("total"));
    }
    int count = 0;
};

struct Shape {
    // The virtual destructor lets a Circle be deleted through a Shape pointer, and makes typeid
    // tell the real class.
    virtual ~Shape() = default;
    static void Describe(TypeBuilder<Shape>& type) { type.Field("size", &Shape::size); }
    int size = 0;
};

struct Circle final : Shape {
    // The base members come first, so "size" stands before "radius" in the text.
    static void Describe(TypeBuilder<Circle>& type) { type.Base<Shape>().Field("radius", &Circle::radius); }
    int radius = 0;
};

struct Drawing {
    static void Describe(TypeBuilder<Drawing>& type) { type.Field("shapes", &Drawing::shapes); }
    std::vector<std::unique_ptr<Shape>> shapes;
};

class JsonCodecTest : public DataTest {
protected:
    // Visible is registered although it is no Shape, and Wrong is left out, so a class name can be
    // tried that is known but unrelated and one that is not registered here.
    JsonCodecTest() { Register<Shape, Circle, Visible>(); }
};

TEST_F(JsonCodecTest, WritesTheMembersThatTheMarkersChoose) {
    const Visible visible;
    // Public members come first in described order, then the non-public ones, so "hidden" is last.
    // The true in colour's marker gives lower case, "deepblue", while plainColour is written as 1.
    EXPECT_EQ(JsonCodecHelper::SerialiseObject(visible),
              R"({"shown":1,"id":"x","colour":"deepblue","plainColour":1,"hidden":2})");
    // The second argument adds non-public members without a marker, here "secret", but not the
    // ignored one.
    EXPECT_EQ(JsonCodecHelper::SerialiseObject(visible, true),
              R"({"shown":1,"id":"x","colour":"deepblue","plainColour":1,"hidden":2,"secret":"s"})");
    EXPECT_EQ(JsonCodecHelper::SerialiseObject(Chosen()), R"({"kept":2})");
    // For a type that opts in, the same argument adds nothing: "unmarked" stays out.
    EXPECT_EQ(JsonCodecHelper::SerialiseObject(Chosen(), true), R"({"kept":2})");

    // The text offers traps: a value for the ignored member, which keeps its 3, and the old name
    // "identifier", which loses to "id". Enum names are read whatever their letter case, and 0 is
    // read as Red.
    const auto read = JsonCodecHelper::DeserialiseObject<Visible>(
        R"({"shown":5,"hidden":6,"ignored":7,"id":"y","identifier":"z","colour":"DEEPBLUE","plainColour":0})");
    EXPECT_EQ(read.shown, 5);
    EXPECT_EQ(read.hidden, 6);
    EXPECT_EQ(read.ignored, 3);
    EXPECT_EQ(read.identifier, "y");
    EXPECT_EQ(read.colour, Colourway::DeepBlue);
    EXPECT_EQ(read.plainColour, Colourway::Red);
    EXPECT_THAT([] { JsonCodecHelper::SerialiseObject(Wrong()); },
                Fails<InvalidOperationError>("Cannot convert: count: with StringEnumerationConverter"));
    // The message names the member, "count", even though the marker renames it to "total".
    EXPECT_THAT([] { JsonCodecHelper::SerialiseObject(WrongRenamed()); },
                Fails<InvalidOperationError>("Cannot convert: count: with StringEnumerationConverter"));
}

TEST_F(JsonCodecTest, NamesClassesOnlyWhenAskedAndBuildsOnlyDerivedOnes) {
    Drawing drawing;
    drawing.shapes.push_back(std::make_unique<Circle>());
    drawing.shapes.front()->size = 4;
    drawing.shapes.push_back(std::make_unique<Shape>());

    const std::string plain = JsonCodecHelper::SerialiseObject(drawing);
    EXPECT_EQ(plain, R"({"shapes":[{"size":4,"radius":0},{"size":0}]})");
    // Without a class name in the text, the declared type Shape is built, and "radius" is passed
    // over without an error.
    const auto asBase = JsonCodecHelper::DeserialiseObject<Drawing>(plain, false, JsonTypeHandling::Auto);
    EXPECT_EQ(typeid(*asBase.shapes.front()), typeid(Shape));

    // A class name is written only where the object's class differs from the declared one, so the
    // Circle gets "$class" and the plain Shape does not.
    const std::string tagged = JsonCodecHelper::SerialiseObject(drawing, false, JsonTypeHandling::Auto);
    EXPECT_EQ(tagged, fmt::format(R"({{"shapes":[{{"$class":"{}","size":4,"radius":0}},{{"size":0}}]}})",
                                  TypeOf<Circle>().fullName));
    const auto again = JsonCodecHelper::DeserialiseObject<Drawing>(tagged, false, JsonTypeHandling::Auto);
    ASSERT_EQ(again.shapes.size(), 2u);
    EXPECT_EQ(typeid(*again.shapes.front()), typeid(Circle));
    EXPECT_EQ(again.shapes.front()->size, 4);
    // Without Auto the "$class" entry has no effect, so the reader must ask for class names just
    // as the writer does.
    EXPECT_EQ(typeid(*JsonCodecHelper::DeserialiseObject<Drawing>(tagged).shapes.front()), typeid(Shape));
    Json::JsonCodecHelperObject helper;
    // The same read goes through the interface, to show that the type handling is passed on and
    // not lost on the way.
    Json::IJsonHelperObject& handedAround = helper;
    const auto handed = handedAround.DeserialiseObject<Drawing>(tagged, false, JsonTypeHandling::Auto);
    ASSERT_EQ(handed.shapes.size(), 2u);
    EXPECT_EQ(typeid(*handed.shapes.front()), typeid(Circle));

    // Text from outside names no class of its choosing.
    for (const std::string& named : {TypeOf<Visible>().fullName, std::string("std.string"), TypeOf<Wrong>().fullName}) {
        // The three names are a registered class that is no Shape, a string type and a class the
        // fixture did not register. Each must end in FormatError, so the text cannot choose an
        // object outside the Shape family.
        const std::string hostile = fmt::format(R"({{"shapes":[{{"$class":"{}"}}]}})", named);
        EXPECT_THROW(JsonCodecHelper::DeserialiseObject<Drawing>(hostile, false, JsonTypeHandling::Auto), FormatError)
            << named;
    }
}

TEST_F(JsonCodecTest, RefusesTextThatDoesNotFit) {
    // In turn: text cut short, an array in place of an object, a word for a number, an unknown
    // enum name, and a fraction for an int, which is refused and not rounded.
    for (std::string_view text : {"{", "[1,2]", R"({"shown":"five"})", R"({"colour":"green"})", R"({"shown":1.5})"}) {
        EXPECT_THROW(JsonCodecHelper::DeserialiseObject<Visible>(text), FormatError) << text;
    }
}

TEST_F(JsonCodecTest, QueriesMembersByMarkerAndKeepsEachAnswer) {
    using Helper::MemberFlags;
    const auto query = Reflection::AttributeBindingTypeQuery::Create<SerialiseIncludeAttribute>(
        TypeOf<Visible>(), MemberFlags::Instance | MemberFlags::Public | MemberFlags::NonPublic);
    std::vector<std::string> names;
    query->Result()->ForeachField([&](const Member& member) { names.push_back(member.name); });
    // The markers for a new name and for enum text count as include markers too, so three members
    // match. They come in described order, not with the public ones first as in the written text.
    EXPECT_THAT(names, testing::ElementsAre("hidden", "identifier", "colour"));
    const auto publicOnly = Reflection::AttributeBindingTypeQuery::Create<SerialiseIncludeAttribute>(
        TypeOf<Visible>(), MemberFlags::Instance | MemberFlags::Public);
    // Without NonPublic, "hidden" drops out and the two public members remain.
    EXPECT_EQ(publicOnly->Result()->Fields().size(), 2u);

    const auto serialisable = std::make_shared<Reflection::SerialisableTypeQuery>(TypeOf<Chosen>());
    // "plain" is described first, so finding "kept" at the front shows that the query follows the
    // opt-in marker.
    EXPECT_EQ(serialisable->Result()->Fields().front()->name, "kept");
    const auto kept = Helper::AttributeHelper::GetReflectionTypeResult(serialisable);
    EXPECT_EQ(Helper::AttributeHelper::GetReflectionTypeResult(serialisable), kept);
    EXPECT_NE(serialisable->Result(), kept);  // Each reading works it out anew.
    // The kept answer belongs to the query object, not to the type: an equal query made anew gets
    // its own result.
    EXPECT_NE(Helper::AttributeHelper::GetReflectionTypeResult(
                  std::make_shared<Reflection::SerialisableTypeQuery>(TypeOf<Chosen>())),
              kept);
}

}  // namespace
}  // namespace Kelvane::Testing
