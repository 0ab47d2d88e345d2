#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <typeinfo>

namespace Engine {

class Object;
class TypeInfo;
template <class T>
class TypeBuilder;

namespace Detail {

/// Outlives its object, to tell references that it is gone.
struct Life {
    Object* object;
};

[[noreturn]] void ThrowDeadReference(bool wasDestroyed);

}  // namespace Detail

/// Base of scene objects, components and data assets: things with an identity that can be destroyed.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    static void Describe(TypeBuilder<Object>&) {}

    /// The object's own class.
    const TypeInfo& GetType() const;
    int InstanceId() const { return instanceId; }
    bool IsDestroyed() const { return life->object == nullptr; }

protected:
    Object();
    void MarkDestroyed() { life->object = nullptr; }

private:
    template <class T>
    friend class Ref;

    std::shared_ptr<Detail::Life> life;
    int instanceId;
};

/// A reference to an `Object`, or to an interface of one, that does not own it. It tests false, and equals `nullptr`,
/// once the object is destroyed; using it then throws `NullReferenceError`.
///
/// Plain pointers and references to scene objects and components are good until the end of the frame, even if the
/// object is destroyed meanwhile, so they serve as parameters and locals. Whatever is kept longer is a `Ref`.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    template <class U>
    requires std::convertible_to<U*, T*> Ref(U* object) : pointer(object) {
        if (!object) return;
        if constexpr (std::derived_from<U, Object>) {
            life = static_cast<const Object*>(object)->life;
        } else {
            life = dynamic_cast<const Object&>(*object).life;
        }
    }

    template <class U>
    requires std::convertible_to<U*, T*> Ref(U& object) : Ref(&object) {}

    template <class U>
    requires std::convertible_to<U*, T*> Ref(const std::shared_ptr<U>& object) : Ref(object.get()) {}

    template <class U>
    requires(!std::same_as<U, T> && std::convertible_to<U*, T*>) Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// Null when absent or destroyed.
    T* Get() const { return life && life->object ? pointer : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

    T& operator*() const {
        if (!*this) Detail::ThrowDeadReference(life != nullptr);
        return *pointer;
    }
    T* operator->() const { return &**this; }

    /// Identity, which lasts beyond destruction, so a `Ref` can be a key.
    bool operator==(const Ref& other) const { return life == other.life; }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return !*this; }
    std::size_t HashCode() const { return std::hash<const void*>()(life.get()); }

private:
    T* pointer = nullptr;
    std::shared_ptr<Detail::Life> life;
};

template <class T>
Ref(T*) -> Ref<T>;

/// What a pointer or smart pointer points at; throws `NullReferenceError` when that is nothing.
template <class Pointer>
auto& Require(const Pointer& pointer) {
    if (!pointer) Detail::ThrowDeadReference(false);
    return *pointer;
}

}  // namespace Engine

template <class T>
struct std::hash<Engine::Ref<T>> {
    std::size_t operator()(const Engine::Ref<T>& reference) const { return reference.HashCode(); }
};
