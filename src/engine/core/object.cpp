#include "engine/core/object.h"

#include <atomic>

#include "engine/core/errors.h"
#include "engine/core/type_info.h"

namespace Engine {

namespace {
std::atomic<int> lastInstanceId = 0;
}

void Detail::ThrowDeadReference(bool wasDestroyed) {
    throw NullReferenceError(wasDestroyed ? "The object has been destroyed but is still being used"
                                          : "Object reference not set to an instance of an object");
}

Object::Object() : life(std::make_shared<Detail::Life>(Detail::Life{this})), instanceId(++lastInstanceId) {}

Object::~Object() {
    MarkDestroyed();
}

const TypeInfo& Object::GetType() const {
    const TypeInfo* type = FindType(typeid(*this));
    if (!type) throw InvalidOperationError("The class " + FullNameOf(typeid(*this)) + " has no field table");
    return *type;
}

}  // namespace Engine
