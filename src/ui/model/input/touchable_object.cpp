/*
 * Decides whether a touch on a set of colliders counts, and passes touches on to one linked
 * behaviour. AcceptsTouch weighs gate, mode, phase and double tap, while Tell picks the
 * behaviour's extended interface, its plain one, or a notice sent through Post. Post finds the
 * notice by the behaviour's class in a table held by the application, so a class has to be
 * registered before a notice is posted for it.
 */
#include "ui/model/input/touchable_object.h"

#include <algorithm>

namespace Kelvane {

namespace {

/// The notice factories by behaviour class, kept by the application.
struct NoticeFactories {
    HashMap<const TypeInfo*, std::function<void(EngineBehaviour&, NotificationManagement::INotifier&, bool)>> byType;
};

}  // namespace

void TouchableObject::Describe(TypeBuilder<TouchableObject>& type) {
    type.Base<ManagedBehaviour<TouchManager>>()
        .Field("linkedBehaviour", &TouchableObject::linkedBehaviour)
        .Field("touchLayerMask", &TouchableObject::touchLayerMask)
        .Field("colliders", &TouchableObject::colliders)
        .Field("validTouchPhase", &TouchableObject::validTouchPhase)
        .Field("requiresDoubleTap", &TouchableObject::requiresDoubleTap)
        .Field("doesNotRequireSingleTapAndLift", &TouchableObject::doesNotRequireSingleTapAndLift)
        .Field("touchMode", &TouchableObject::touchMode)
        .Field("pressureTouchPhase", &TouchableObject::pressureTouchPhase)
        .Field("castEventToParentClass", &TouchableObject::castEventToParentClass)
        .Field("parentClassName", &TouchableObject::parentClassName);
}

void TouchableObject::AddNoticeFactory(const TypeInfo& type, NoticeFactory factory) {
    // Registering a class again replaces its earlier factory.
    App().Service<NoticeFactories>().byType[&type] = std::move(factory);
}

const std::vector<Ref<BoxCollider>>& TouchableObject::Colliders() {
    // The optional separates a list not built yet from one that is built but empty, so links
    // cleared by RemoveAllColliderLinks are not refilled from the author's list.
    if (!colliderList) colliderList = std::exchange(colliders, {});
    return *colliderList;
}

bool TouchableObject::IsLinkedToCollider(const BoxCollider* collider) {
    if (!collider || collider->IsDestroyed()) return false;
    const auto& list = Colliders();
    return std::any_of(list.begin(), list.end(), [&](const Ref<BoxCollider>& linked) {
        return linked && linked->InstanceId() == collider->InstanceId();
    });
}

void TouchableObject::AddColliderLink(BoxCollider& collider) {
    if (IsLinkedToCollider(&collider)) return;
    // IsLinkedToCollider returns before building the list when the collider is destroyed, so the
    // optional is filled here before it is dereferenced.
    Colliders();
    colliderList->emplace_back(&collider);
}

void TouchableObject::EnableColliders(bool enabled) {
    for (const Ref<BoxCollider>& collider : Colliders()) {
        if (collider) collider->SetEnabled(enabled);
    }
}

void TouchableObject::SetColliders(std::vector<Ref<BoxCollider>> value) {
    // Copied first, because the next line moves the value away.
    colliderList = value;
    colliders = std::move(value);
}

void TouchableObject::CacheAllChildColliders() {
    std::vector<Ref<BoxCollider>> kept;
    for (BoxCollider* collider : GetObject().GetComponentsInChildren<BoxCollider>(true)) {
        if (collider->GetObject().GetComponentInParent<TouchableObject>(true) == this) kept.emplace_back(collider);
    }
    SetColliders(std::move(kept));
}

bool TouchableObject::AcceptsTouch(const TouchData& touch, bool gateOpen) {
    if (!gateOpen || touchMode == TouchMode::Pressure || touch.Phase != validTouchPhase) return false;
    if (!requiresDoubleTap) return true;
    const auto now = static_cast<float>(Time().GameTime());
    // Taps at 10.0 s and 10.3 s: the first is stored and refused, the second passes because 10.0
    // >= 9.9. A second tap at 10.5 s fails against 10.1 and becomes the new first tap.
    if (lastValidInteractionTime >= now - doubleTapTimeThreshold) return true;
    lastValidInteractionTime = now;
    return false;
}

void TouchableObject::Tell(TouchData& touch, const RaycastHit& hit, NotificationManagement::INotifier& bus) {
    EngineBehaviour* behaviour = linkedBehaviour.Get();
    // The extended interface is tried first, so a behaviour with both hears only that one. Without
    // a linked behaviour both casts give null and Post returns quietly.
    if (auto* extended = dynamic_cast<ITouchableBehaviourExtended*>(behaviour)) {
        return extended->OnTouched({touch, hit, false});
    }
    if (auto* plain = dynamic_cast<ITouchableBehaviour*>(behaviour)) return plain->OnTouched();
    Post(bus, false);
}

void TouchableObject::PostTouchDown(NotificationManagement::INotifier& bus) {
    Post(bus, true);
}

void TouchableObject::Post(NotificationManagement::INotifier& bus, bool touchDown) {
    // Without a behaviour there is no class to type a notice by; the hit still counts.
    EngineBehaviour* behaviour = linkedBehaviour.Get();
    if (!behaviour) return;
    const TypeInfo* type = &behaviour->GetType();
    if (castEventToParentClass) {
        const TypeInfo* parent = type->bases.empty() ? nullptr : type->bases.front().type;
        // Climbs by the first base of each class only. With no parentClassName the loop never runs
        // and the direct base stands.
        while (parent && parentClassName && parent->name != *parentClassName) {
            parent = parent->bases.empty() ? nullptr : parent->bases.front().type;
        }
        if (!parent) {
            throw InvalidOperationError("Class: '" + behaviour->GetObject().Name() + "' does not have a parent: '" +
                                        parentClassName.value_or("") + "' within its hierarchy");
        }
        type = parent;
    }
    const auto& factories = App().Service<NoticeFactories>().byType;
    // The lookup is by exact class: a factory registered for a base does not serve a derived class
    // unless castEventToParentClass has led here to that base.
    const auto found = factories.find(type);
    if (found == factories.end())
        throw InvalidOperationError("No touch notices are registered for the class " + type->name);
    found->second(*behaviour, bus, touchDown);
}

}  // namespace Kelvane
