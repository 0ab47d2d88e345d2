#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "framework/managed/managed_object.h"
#include "ui/model/input/touch_manager.h"

namespace Kelvane {

class TouchableObject;

/// What a touched behaviour hears, when it asks for more than the touch itself.
struct TouchableBehaviourData {
    TouchData& touchData;
    RaycastHit raycastHit;
    bool pressureTouch = false;
};

class ITouchableBehaviour {
public:
    virtual ~ITouchableBehaviour() = default;
    virtual void OnTouched() = 0;
};

class ITouchableBehaviourExtended {
public:
    virtual ~ITouchableBehaviourExtended() = default;
    virtual void OnTouched(const TouchableBehaviourData& data) = 0;
};

/// The touchable notices, typed by the class `C` of the behaviour a touchable tells. A class is given its notices with
/// `TouchableObject::RegisterNotices<C>()`.
template <class C>
struct NotificationTouchableObjectInteraction : BaseNotification {
    explicit NotificationTouchableObjectInteraction(C& behaviour) : TouchLinkedBehaviour(behaviour) {}
    C& TouchLinkedBehaviour;
};
template <class C>
struct NotificationTouchDownOnTouchableObject final : NotificationTouchableObjectInteraction<C> {
    using NotificationTouchableObjectInteraction<C>::NotificationTouchableObjectInteraction;
};
/// For a behaviour that implements neither touch interface.
template <class C>
struct NotificationTouchableObjectTouched final : NotificationTouchableObjectInteraction<C> {
    using NotificationTouchableObjectInteraction<C>::NotificationTouchableObjectInteraction;
};

/// Makes colliders of the world touchable, and tells its linked behaviour about touches in the phase it asks for.
class TouchableObject final : public ManagedBehaviour<TouchManager> {
public:
    enum class TouchMode { NonPressure, Pressure, Both };
    BOOST_DESCRIBE_NESTED_ENUM(TouchMode, NonPressure, Pressure, Both)
    enum class PressureTouchPhase { Began, Ended };
    BOOST_DESCRIBE_NESTED_ENUM(PressureTouchPhase, Began, Ended)
    static constexpr float doubleTapTimeThreshold = 0.4f;

    static void Describe(TypeBuilder<TouchableObject>& type);

    /// Lets touchables type their notices by `C`, and by `C` as the ancestor of a behaviour's class.
    template <std::derived_from<EngineBehaviour> C>
    static void RegisterNotices() {
        AddNoticeFactory(TypeOf<C>(),
                         [](EngineBehaviour& behaviour, NotificationManagement::INotifier& bus, bool touchDown) {
                             C& typed = dynamic_cast<C&>(behaviour);
                             if (touchDown) return bus.Trigger(NotificationTouchDownOnTouchableObject<C>(typed));
                             bus.Trigger(NotificationTouchableObjectTouched<C>(typed));
                         });
    }

    /// Built from the author's list on first use, which is then emptied.
    const std::vector<Ref<BoxCollider>>& Colliders();
    bool IsLinkedToCollider(const BoxCollider* collider);
    void AddColliderLink(BoxCollider& collider);
    void RemoveAllColliderLinks() { colliderList.emplace(); }
    void EnableColliders(bool enabled);
    /// Both the author's list and the working list become these.
    void SetColliders(std::vector<Ref<BoxCollider>> value);
    /// Rebuilds the working list from the author's, which is empty once the working list has been used.
    void SyncInspectorColliders() { colliderList = colliders; }
    /// Links the colliders of this object's tree, inactive ones included, that belong to no nearer touchable: the one
    /// on a collider's own object, else the first above it. The author's list becomes the same.
    void CacheAllChildColliders();

    /// Whether this touch, in this phase, counts; arms a double tap and tells nobody on its first touch.
    bool AcceptsTouch(const TouchData& touch, bool gateOpen);
    /// Tells the behaviour through its interface, or posts the touched notice for it.
    void Tell(TouchData& touch, const RaycastHit& hit, NotificationManagement::INotifier& bus);
    void PostTouchDown(NotificationManagement::INotifier& bus);

    Ref<EngineBehaviour> linkedBehaviour;
    LayerMask touchLayerMask = allLayers;
    std::vector<Ref<BoxCollider>> colliders;
    TouchPhase validTouchPhase = TouchPhase::Ended;
    bool requiresDoubleTap = false;
    float lastValidInteractionTime = 0;
    bool doesNotRequireSingleTapAndLift = false;
    TouchMode touchMode = TouchMode::NonPressure;
    /// Touches carry no pressure here, so no touch is judged by it.
    PressureTouchPhase pressureTouchPhase = PressureTouchPhase::Began;
    bool castEventToParentClass = false;
    /// None means the direct base class; an empty name is looked for like any other.
    std::optional<std::string> parentClassName;

private:
    using NoticeFactory = std::function<void(EngineBehaviour&, NotificationManagement::INotifier&, bool touchDown)>;
    static void AddNoticeFactory(const TypeInfo& type, NoticeFactory factory);
    void Post(NotificationManagement::INotifier& bus, bool touchDown);

    std::optional<std::vector<Ref<BoxCollider>>> colliderList;
};

}  // namespace Kelvane
