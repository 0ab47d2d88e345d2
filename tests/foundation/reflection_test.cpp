#include <gmock/gmock.h>

#include "foundation/reflection/type_helper.h"
#include "support/engine_test.h"

namespace Kelvane {
namespace {

using Helper::GenericDefinition;
using Helper::TypeExtensions;
using Helper::TypeHelper;

struct IShape {
    virtual ~IShape() = default;
    virtual double Area() const = 0;
    static void Describe(TypeBuilder<IShape>&) {}
};

struct Plain {
    static void Describe(TypeBuilder<Plain>& type) {
        type.Field("name", &Plain::name)
            .Field("count", &Plain::count)
            .Field("hidden", &Plain::hidden, SerialiseIgnoreAttribute())
            .Field("secret", &Plain::secret, NonPublic(), SerialiseNameAttribute("shh"))
            .Field("internal", &Plain::internal, NonPublic())
            .Field("tags", &Plain::tags)
            .Property(
                "broken", [](Plain&) -> int { throw std::runtime_error("unreadable"); }, nullptr);
    }
    std::string name = "box";
    int count = 3;
    int hidden = 0;
    int secret = 7;
    int internal = 0;
    std::vector<int> tags;
};

struct OptedIn {
    static void Describe(TypeBuilder<OptedIn>& type) {
        type.Marked(SerialiseOptInAttribute())
            .Field("kept", &OptedIn::kept, SerialiseIncludeAttribute(), SerialiseIgnoreAttribute())
            .Field("dropped", &OptedIn::dropped);
    }
    int kept = 1, dropped = 2;
};

struct DerivedOptedIn : OptedIn {
    static void Describe(TypeBuilder<DerivedOptedIn>& type) { type.Base<OptedIn>(); }
};

struct AbstractShape : IShape {
    static void Describe(TypeBuilder<AbstractShape>& type) { type.Base<IShape>(); }
    virtual double Perimeter() const = 0;
};

struct Square final : AbstractShape {
    static void Describe(TypeBuilder<Square>& type) { type.Base<AbstractShape>(); }
    double Area() const override { return 1; }
    double Perimeter() const override { return 4; }
};

template <class T>
struct Holder final : IShape {
    static void Describe(TypeBuilder<Holder>& type) { type.template Base<IShape>(); }
    double Area() const override { return 0; }
};

template <class T>
struct Pool : AbstractShape {
    static void Describe(TypeBuilder<Pool>& type) { type.template Base<AbstractShape>(); }
    double Area() const override { return 2; }
};

struct IntPool final : Pool<int> {
    static void Describe(TypeBuilder<IntPool>& type) { type.Base<Pool<int>>(); }
    double Perimeter() const override { return 3; }
};

template <class T>
struct Tagged {
    static void Describe(TypeBuilder<Tagged>&) {}
};

struct GrandPool final : AbstractShape, Tagged<int> {
    static void Describe(TypeBuilder<GrandPool>& type) { type.Base<AbstractShape>().Base<Tagged<int>>(); }
    double Area() const override { return 2; }
    double Perimeter() const override { return 3; }
};

std::vector<std::string> Names(const std::vector<const Member*>& members) {
    std::vector<std::string> names;
    for (const Member* member : members) names.push_back(member->name);
    return names;
}

TEST(TypeHelper, DebugStringIsTheShortClassName) {
    EXPECT_EQ(TypeHelper::GetDebugString(Square()), "[Square]");
    const IShape& shape = Square();
    EXPECT_EQ(TypeHelper::GetDebugString(shape), "[Square]") << "the object's own class";
}

TEST(TypeHelper, DumpsSerialisableMembers) {
    Plain plain;
    plain.tags = {1, 2};
    EXPECT_EQ(TypeHelper::GetStringForSerialisableData(Instance::Of(plain)),
              "[Plain: broken=???, name='box', count=3, tags=[1, 2], secret=7]");
    EXPECT_EQ(TypeHelper::GetStringForSerialisableData(Instance::Of(Square())), "[Square]");
}

TEST(TypeExtensions, SelectsWhatSerialisationWrites) {
    const auto& plain = TypeOf<Plain>();
    EXPECT_THAT(Names(TypeExtensions::GetSerialisableFields(plain)),
                testing::ElementsAre("name", "count", "tags", "secret"));
    EXPECT_THAT(Names(TypeExtensions::GetSerialisableFields(TypeOf<OptedIn>())), testing::ElementsAre("kept"));
    EXPECT_THAT(Names(TypeExtensions::GetSerialisableFields(TypeOf<DerivedOptedIn>())), testing::ElementsAre("kept"))
        << "opting in is inherited";
    EXPECT_THAT(Names(TypeExtensions::GetFieldsWithAttribute<SerialiseIncludeAttribute>(
                    plain, Helper::MemberFlags::Instance | Helper::MemberFlags::NonPublic)),
                testing::ElementsAre("secret"))
        << "a name marker counts as include";
}

TEST(TypeExtensions, ConcreteImplementations) {
    Register<IShape, AbstractShape, Square, Holder<int>>();
    const auto& shape = TypeOf<IShape>();
    EXPECT_FALSE(TypeExtensions::IsConcreteImplementation(TypeOf<AbstractShape>(), shape, false));
    EXPECT_FALSE(TypeExtensions::IsConcreteImplementation(shape, shape, false));
    EXPECT_TRUE(TypeExtensions::IsConcreteImplementation(TypeOf<Square>(), shape, false));
    EXPECT_FALSE(TypeExtensions::IsConcreteImplementation(TypeOf<Holder<int>>(), shape, false));
    EXPECT_TRUE(TypeExtensions::IsConcreteImplementation(TypeOf<Holder<int>>(), shape, true));

    // Against a template as a whole: only along the chain of first bases, never the type itself or an interface.
    const auto pool = GenericDefinition::Of<Pool<float>>();
    EXPECT_TRUE(TypeExtensions::IsConcreteImplementation(TypeOf<IntPool>(), pool, false));
    EXPECT_FALSE(TypeExtensions::IsConcreteImplementation(TypeOf<Pool<int>>(), pool, true)) << "abstract";
    const auto holder = GenericDefinition::Of<Holder<double>>();
    EXPECT_FALSE(TypeExtensions::IsConcreteImplementation(TypeOf<Holder<int>>(), holder, true)) << "itself";
    EXPECT_FALSE(
        TypeExtensions::IsConcreteImplementation(TypeOf<GrandPool>(), GenericDefinition::Of<Tagged<char>>(), false))
        << "a second base";
    EXPECT_FALSE(TypeExtensions::IsConcreteImplementation(TypeOf<Square>(), pool, false));
    EXPECT_THROW(GenericDefinition::Of<Square>(), ArgumentError);

    const auto& handler = TypeHelper::AcquireConcreteClassHandler<IShape>();
    EXPECT_EQ(&handler, &TypeHelper::AcquireConcreteClassHandler<IShape>());
    ASSERT_EQ(handler.AllTypes().size(), 1u);
    EXPECT_EQ(handler.GetId(TypeOf<Square>()), 0u);
    EXPECT_EQ(&handler.GetType(0), &TypeOf<Square>());
    EXPECT_THROW(handler.GetType(1), KeyNotFoundError);
}

TEST(TypeHelper, CreatesByNameAndCallsMethods) {
    Register<Square>();
    auto square = TypeHelper::InvokeConstructorOf<IShape>("Square");
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(TypeHelper::GetDebugString(*square), "[Square]");
    EXPECT_THROW(TypeHelper::InvokeConstructor("NoSuchClass"), ArgumentNullError);
    EXPECT_THROW(TypeHelper::InvokeMethod(Instance::Of(*square), "Missing"), MissingMethodError);
}

}  // namespace
}  // namespace Kelvane
