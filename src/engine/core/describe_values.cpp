#include "engine/core/type_builder.h"

// Field tables of the value types that the engine cannot give a `Describe` of their own. Content writes them by
// these names, or as a list in this order.

namespace Engine {

void DescribeType(TypeBuilder<Vector2>& type) {
    type.Field("x", &Vector2::x).Field("y", &Vector2::y);
}

void DescribeType(TypeBuilder<Vector3>& type) {
    type.Field("x", &Vector3::x).Field("y", &Vector3::y).Field("z", &Vector3::z);
}

void DescribeType(TypeBuilder<Vector4>& type) {
    type.Field("x", &Vector4::x).Field("y", &Vector4::y).Field("z", &Vector4::z).Field("w", &Vector4::w);
}

void DescribeType(TypeBuilder<Quaternion>& type) {
    type.Field("x", &Quaternion::x).Field("y", &Quaternion::y).Field("z", &Quaternion::z).Field("w", &Quaternion::w);
}

void DescribeType(TypeBuilder<Colour>& type) {
    type.Field("r", &Colour::r).Field("g", &Colour::g).Field("b", &Colour::b).Field("a", &Colour::a);
}

void DescribeType(TypeBuilder<Rect>& type) {
    type.Field("x", &Rect::x).Field("y", &Rect::y).Field("width", &Rect::width).Field("height", &Rect::height);
}

void DescribeType(TypeBuilder<Bounds>& type) {
    type.Field("centre", &Bounds::centre).Field("size", &Bounds::size);
}

void DescribeType(TypeBuilder<Curve>& type) {
    type.Field("keys", &Curve::keys);
}

void DescribeType(TypeBuilder<Curve::Key>& type) {
    type.Field("time", &Curve::Key::time)
        .Field("value", &Curve::Key::value)
        .Field("inTangent", &Curve::Key::inTangent)
        .Field("outTangent", &Curve::Key::outTangent);
}

}  // namespace Engine
