#pragma once

#include <atomic>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>

namespace Engine {

class Object;
class TypeInfo;
template <class T>
class TypeBuilder;

namespace Detail {

/// Outlives its object, to tell references that it is gone: it lasts as long as the object or a reference holds it.
/// Lives are kept side by side, those of objects made one after another in the same few lines, since a frame may
/// test thousands of them.
struct Life {
    Object* object;
    std::atomic<std::uint32_t> holders;
};

Life* NewLife(Object* object);
/// Gives the life back once its last holder lets go.
void Release(Life* life) noexcept;
inline void Hold(Life* life) noexcept {
    life->holders.fetch_add(1, std::memory_order_relaxed);
}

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

    Detail::Life* life;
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
        Detail::Hold(life);
    }

    template <class U>
    requires std::convertible_to<U*, T*> Ref(U& object) : Ref(&object) {}

    template <class U>
    requires std::convertible_to<U*, T*> Ref(const std::shared_ptr<U>& object) : Ref(object.get()) {}

    template <class U>
    requires(!std::same_as<U, T> && std::convertible_to<U*, T*>) Ref(const Ref<U>& other) : Ref(other.Get()) {}

    Ref(const Ref& other) noexcept : pointer(other.pointer), life(other.life) {
        if (life) Detail::Hold(life);
    }
    Ref(Ref&& other) noexcept
        : pointer(std::exchange(other.pointer, nullptr)), life(std::exchange(other.life, nullptr)) {}
    Ref& operator=(const Ref& other) noexcept {
        Ref(other).Swap(*this);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        Ref(std::move(other)).Swap(*this);
        return *this;
    }
    ~Ref() {
        if (life) Detail::Release(life);
    }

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
    std::size_t HashCode() const { return std::hash<const void*>()(life); }

    /// Asks for what testing it reads to be fetched ahead, for loops over many.
    void Prefetch() const { __builtin_prefetch(life); }

private:
    void Swap(Ref& other) noexcept {
        std::swap(pointer, other.pointer);
        std::swap(life, other.life);
    }

    T* pointer = nullptr;
    Detail::Life* life = nullptr;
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
