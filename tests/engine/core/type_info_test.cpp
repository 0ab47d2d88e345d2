/*
 * Checks the type tables that classes fill in through a static Describe. Registering a class lets
 * it be found by name; its table then drives calls by method name and deep copies field by field.
 * The Probe types provide a base with a derived class, a field marked transient, and a holder with
 * a list, an owning pointer and a map.
 */
#include <gtest/gtest.h>

#include "engine/core/type_builder.h"
#include "support/engine_test.h"

namespace Probe {

using namespace Engine;

struct Shape {
    // Holder owns a Circle through a pointer to Shape, so deleting it and casting it back both
    // need a virtual member here.
    virtual ~Shape() = default;
    static void Describe(TypeBuilder<Shape>& type) { type.Field("label", &Shape::label); }
    std::string label;
};

struct Circle final : Shape {
    static void Describe(TypeBuilder<Circle>& type) {
        type.Base<Shape>().Field("radius", &Circle::radius).Field("cache", &Circle::cache, Transient());
        type.Method("Grow", &Circle::Grow);
    }
    void Grow(float by) { radius += by; }
    float radius = 1;
    int cache = 0;
};

struct Holder {
    static void Describe(TypeBuilder<Holder>& type) {
        type.Field("sizes", &Holder::sizes).Field("shape", &Holder::shape).Field("named", &Holder::named);
    }
    std::vector<int> sizes;
    std::unique_ptr<Shape> shape;
    OrderedMap<std::string, float> named;
};

}  // namespace Probe

namespace {

using namespace Engine;
using Probe::Circle;
using Probe::Holder;
using Probe::Shape;

TEST(TypeInfo, NamesBasesAndInheritedMembers) {
    Register<Shape, Circle>();
    const TypeInfo& circle = TypeOf<Circle>();
    EXPECT_EQ(circle.name, "Circle");
    EXPECT_EQ(circle.fullName, "Probe.Circle");
    EXPECT_TRUE(circle.IsA(TypeOf<Shape>()));
    EXPECT_FALSE(TypeOf<Shape>().IsA(circle));
    // The inherited label comes first, then radius and cache; the method Grow is not counted as a
    // member.
    ASSERT_EQ(circle.members.size(), 3u);
    EXPECT_EQ(circle.members[0].name, "label");
    EXPECT_TRUE(circle.FindMember("cache")->transient);
    EXPECT_EQ(FindType("Circle"), &circle);
    EXPECT_EQ(FindType("Probe.Circle", &TypeOf<Shape>()), &circle);
    // The second argument narrows the search to types derived from it, and Circle is no Holder.
    EXPECT_EQ(FindType("Circle", &TypeOf<Holder>()), nullptr);
    // The end of a full name is not enough; the match must be a whole name.
    EXPECT_EQ(FindType("ircle"), nullptr);
}

TEST(TypeInfo, InvokesMethodsByNameWithMatchingArguments) {
    Circle circle;
    std::vector<std::any> arguments{2.5f};
    EXPECT_TRUE(TryInvoke(Instance::Of(circle), "Grow", arguments));
    EXPECT_FLOAT_EQ(circle.radius, 3.5f);
    // This holds a double where Grow takes a float. Arguments are not converted, so the call is
    // refused.
    std::vector<std::any> wrong{2.5};
    EXPECT_FALSE(TryInvoke(Instance::Of(circle), "Grow", wrong));
    EXPECT_FALSE(TryInvoke(Instance::Of(circle), "Shrink", arguments));
}

TEST(TypeInfo, CopiesDeeplyAndSkipsTransientFields) {
    // A derived class is copied as itself only once its table exists, which registering makes sure of.
    Register<Circle>();
    Holder original;
    original.sizes = {1, 2, 3};
    auto circle = std::make_unique<Circle>();
    circle->label = "wheel";
    circle->radius = 4;
    circle->cache = 9;
    original.shape = std::move(circle);
    original.named.Add("a", 1);
    original.named.Add("b", 2);

    Holder copy;
    // The callback hands back each Object it is given; none of the fields used here refers to one.
    CopyFields(Instance::Of(copy), Instance::Of(original), [](Object* object) { return object; });
    EXPECT_EQ(copy.sizes, original.sizes);
    ASSERT_NE(copy.shape, nullptr);
    ASSERT_NE(copy.shape.get(), original.shape.get());
    // The field's declared type is Shape, so this shows that the copy was made from the object's
    // real type.
    auto* copied = dynamic_cast<Circle*>(copy.shape.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->label, "wheel");
    EXPECT_FLOAT_EQ(copied->radius, 4);
    // The 9 was skipped, which leaves the value that a new Circle starts with.
    EXPECT_EQ(copied->cache, 0);
    ASSERT_EQ(copy.named.size(), 2u);
    EXPECT_EQ(copy.named.begin()->first, "a");
    EXPECT_FLOAT_EQ(copy.named.At("b"), 2);
}

}  // namespace
