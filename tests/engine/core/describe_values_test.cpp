/*
 * Checks how the engine's value types describe themselves: the names and order of their members,
 * and that each member leads to the right field of a live value. The order is part of the
 * contract, because content may write such values as plain lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/type_builder.h"

namespace Engine {
namespace {

template <class T>
std::vector<std::string> MemberNames() {
    std::vector<std::string> names;
    for (const Member& member : TypeOf<T>().members) names.push_back(member.name);
    return names;
}

using Names = std::vector<std::string>;

TEST(DescribeValues, ListsFieldsInTheOrderContentWritesThem) {
    EXPECT_EQ(MemberNames<Vector2>(), (Names{"x", "y"}));
    EXPECT_EQ(MemberNames<Vector3>(), (Names{"x", "y", "z"}));
    EXPECT_EQ(MemberNames<Vector4>(), (Names{"x", "y", "z", "w"}));
    EXPECT_EQ(MemberNames<Quaternion>(), (Names{"x", "y", "z", "w"}));
    EXPECT_EQ(MemberNames<Colour>(), (Names{"r", "g", "b", "a"}));
    EXPECT_EQ(MemberNames<Rect>(), (Names{"x", "y", "width", "height"}));
    EXPECT_EQ(MemberNames<Bounds>(), (Names{"centre", "size"}));
    EXPECT_EQ(MemberNames<Curve>(), (Names{"keys"}));
    EXPECT_EQ(MemberNames<Curve::Key>(), (Names{"time", "value", "inTangent", "outTangent"}));
}

TEST(DescribeValues, ReachesEachField) {
    // The constructor takes w first, so this is w = 4 and x, y, z = 1, 2, 3; read in described
    // order, with w last, it gives 1, 2, 3, 4.
    Quaternion rotation(4, 1, 2, 3);
    const Instance owner = Instance::Of(rotation);
    std::vector<double> read;
    for (const Member& member : owner.type->members) {
        // The callback receives an untyped pointer, and the member's own type knows how to turn it
        // into a number.
        member.Read(owner, [&](void* value) { read.push_back(member.type->GetReal(value)); });
    }
    EXPECT_EQ(read, (std::vector<double>{1, 2, 3, 4}));

    Bounds box{{1, 2, 3}, {4, 5, 6}};
    const Member& size = TypeOf<Bounds>().members[1];
    EXPECT_EQ(size.type->kind, ValueType::Kind::Record);
    // The address must be that of the field itself, since a write to a copy would be lost.
    EXPECT_EQ(static_cast<Vector3*>(size.Address(Instance::Of(box))), &box.size);
    EXPECT_EQ(TypeOf<Curve>().members[0].type->kind, ValueType::Kind::List);
}

}  // namespace
}  // namespace Engine
