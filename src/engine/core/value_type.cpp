/*
 * Holds the ValueType accessors that refuse, each throwing NotSupportedError with the name of what
 * the value lacks. A caller has to look at the kind first, as CopyValue and RemapValue do. Two
 * helpers follow, for creating an object by its description and for sharing an asset.
 */
#include "engine/core/value_type.h"

#include "engine/core/errors.h"
#include "engine/core/type_info.h"
#include "engine/scene/data_asset.h"

namespace Engine {

namespace {
// Being noreturn lets the accessors below end without a return value.
[[noreturn]] void Unsupported(const char* operation) {
    throw NotSupportedError(std::string("A value of this kind has no ") + operation);
}
}  // namespace

std::int64_t ValueType::GetInteger(const void*) const {
    Unsupported("integer");
}
bool ValueType::SetInteger(void*, std::int64_t) const {
    Unsupported("integer");
}
double ValueType::GetReal(const void*) const {
    Unsupported("real number");
}
void ValueType::SetReal(void*, double) const {
    Unsupported("real number");
}
std::span<const Enumerator> ValueType::Names() const {
    Unsupported("names");
}
const TypeInfo& ValueType::Class() const {
    Unsupported("class");
}
const ValueType& ValueType::Element() const {
    Unsupported("elements");
}
std::size_t ValueType::Count(const void*) const {
    Unsupported("elements");
}
void* ValueType::ElementAt(const void*, std::size_t) const {
    Unsupported("elements");
}
bool ValueType::Reset(void*, std::size_t) const {
    Unsupported("elements");
}
const std::string& ValueType::KeyAt(const void*, std::size_t) const {
    Unsupported("keys");
}
void* ValueType::Insert(void*, const std::string&) const {
    Unsupported("keys");
}
Object* ValueType::Target(const void*) const {
    Unsupported("target");
}
bool ValueType::SetTarget(void*, Object*) const {
    Unsupported("target");
}
Instance ValueType::Pointee(const void*) const {
    Unsupported("pointee");
}
Instance ValueType::Emplace(void*, const TypeInfo*) const {
    Unsupported("pointee");
}

// Gives the object twice: with its real type, and as the address of its `declared` part, which can
// differ when there are several bases. The caller owns it.
std::pair<Instance, void*> Detail::CreateAs(const TypeInfo& type, const TypeInfo& declared) {
    if (!type.IsA(declared)) throw InvalidCastError(type.fullName + " is not a " + declared.fullName);
    // Both checks come before the creation, so a refusal leaves nothing to free.
    if (type.isAbstract || !type.create) throw InvalidOperationError(type.fullName + " cannot be created");
    void* object = type.create();
    return {Instance{&type, object}, type.CastTo(object, declared)};
}

std::shared_ptr<void> Detail::ShareAsset(Object& asset) {
    auto* data = dynamic_cast<DataAsset*>(&asset);
    if (!data) throw InvalidCastError("Only a data asset can be shared");
    // Joins the asset's existing owners; a new shared_ptr from the bare address would delete it a
    // second time.
    return data->shared_from_this();
}

}  // namespace Engine
