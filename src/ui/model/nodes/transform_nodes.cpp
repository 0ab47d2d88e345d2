/*
 * Records where elements are on the screen and lets one transform node copy from another.
 * Instances live in a vector of slots; removal empties a slot and notes its index for reuse, so
 * the remaining ones keep their places. Each registration stores its data and then raises an
 * event, and a following node answers that event by writing its own screen position or rectangle.
 * Following therefore moves only when the other node registers something, not at the moment it
 * begins. The follower node at the end instead reads the first instance whenever it is asked.
 */
#include "ui/model/nodes/transform_nodes.h"

#include <algorithm>
#include <utility>

namespace Kelvane::Ui {

// The recorded instances and the follow state are not described as fields; they are built up by
// calls at run time.
void UiDataStorageNodeTransform::Describe(TypeBuilder<UiDataStorageNodeTransform>& type) {
    using Self = UiDataStorageNodeTransform;
    type.Base<UiDataStorageNode>()
        .Field("screenRectangle", &Self::screenRectangle)
        .Field("screenPosition", &Self::screenPosition)
        .Field("rotation", &Self::rotation)
        .Field("screenPositionWeight", &Self::screenPositionWeight)
        .Field("scaleCamera", &Self::scaleCamera)
        .Field("scaleOffset", &Self::scaleOffset)
        .Field("scaleMultiplier", &Self::scaleMultiplier);
}

const UiDataStorageNodeTransform::InstanceSlot* UiDataStorageNodeTransform::FindSlot(std::string_view id) const {
    // An emptied slot keeps its old instance data, so the id must be present before it is
    // compared.
    const auto found = std::find_if(instanceSlots.begin(), instanceSlots.end(),
                                    [&](const InstanceSlot& slot) { return slot.id && *slot.id == id; });
    return found == instanceSlots.end() ? nullptr : &*found;
}

UiDataStorageNodeTransform::InstanceSlot* UiDataStorageNodeTransform::FindSlot(std::string_view id) {
    return const_cast<InstanceSlot*>(std::as_const(*this).FindSlot(id));
}

const UiDataStorageNodeTransform::Instance* UiDataStorageNodeTransform::FirstInstance() const {
    const auto found =
        std::find_if(instanceSlots.begin(), instanceSlots.end(), [](const InstanceSlot& slot) { return slot.id; });
    // The pointer leads into the vector, so it must not be kept across a registration, which may
    // grow the vector and move its elements.
    return found == instanceSlots.end() ? nullptr : &found->instance;
}

const UiDataStorageNodeTransform::Instance* UiDataStorageNodeTransform::GetInstance(std::string_view id) const {
    const InstanceSlot* slot = FindSlot(id);
    return slot ? &slot->instance : nullptr;
}

void UiDataStorageNodeTransform::RegisterInstance(const std::string& id, bool enabled, Vector3 position,
                                                  const Rect& rectangle, float rotationValue) {
    if (id.empty()) return;
    // A known id is overwritten in its place and keeps its rank. With A, B and C in slots 0 to 2,
    // removing A and then B leaves the freed indices 0, 1; a new D takes slot 1 and is then the
    // first instance, ahead of C.
    InstanceSlot* slot = FindSlot(id);
    if (!slot && freedSlots.empty()) {
        slot = &instanceSlots.emplace_back();
    } else if (!slot) {
        slot = &instanceSlots[freedSlots.back()];
        freedSlots.pop_back();
    }
    slot->id = id;
    slot->instance = {enabled, position, rectangle, rotationValue};
    // Raised last, because a follower's handler reads the instance back from this node.
    registerInstanceEvent(id, *this);
}

void UiDataStorageNodeTransform::UnregisterInstance(const std::string& id) {
    if (id.empty()) return;
    InstanceSlot* slot = FindSlot(id);
    // An unknown or already removed id stops here, so no index enters `freedSlots` twice;
    // InstanceCount subtracts that list's size and depends on this.
    if (!slot) return;
    slot->id.reset();
    // An index is kept and not the pointer, since growth of the vector would leave a pointer
    // dangling.
    freedSlots.push_back(static_cast<std::size_t>(slot - instanceSlots.data()));
}

std::optional<std::string> UiDataStorageNodeTransform::TryGetEnabledInstance() const {
    for (const InstanceSlot& slot : instanceSlots) {
        if (slot.id && slot.instance.enabled) return slot.id;
    }
    return std::nullopt;
}

void UiDataStorageNodeTransform::FollowOtherElement(UiDataStorageNodeTransform& other, FollowMode mode,
                                                    Vector3 screenOffset, std::string id) {
    // Drops the earlier connection first, so that at most one is live. It also clears `followId`,
    // so it has to run before the new id is stored.
    UnfollowOtherElement();
    following = &other;
    followMode = mode;
    followScreenOffset = screenOffset;
    followId = std::move(id);
    // The handler captures `this`, so the connection must end before this node does; OnShutdown
    // sees to that.
    followConnection =
        other.registerInstanceEvent.Add([this](const std::string& instanceId, UiDataStorageNodeTransform& node) {
            OnFollowedInstance(instanceId, node);
        });
}

void UiDataStorageNodeTransform::UnfollowOtherElement() {
    followConnection.Disconnect();
    following = nullptr;
    followId.clear();
}

void UiDataStorageNodeTransform::OnFollowedInstance(const std::string& id, UiDataStorageNodeTransform& node) {
    if (&node != following.Get())
        throw InvalidOperationError("Got and event from a transform that isn't being followed");
    // A named follow ignores other ids. With an empty `followId` every registration passes, but
    // the copy comes from the first instance and not from the one reported: if A is first and B
    // registers, A's place is copied again.
    if (!followId.empty() && id != followId) return;
    const Instance* instance = followId.empty() ? node.FirstInstance() : node.GetInstance(followId);
    if (!instance) return;
    switch (followMode) {
        case FollowMode::Position: screenPosition.SetValue(instance->position + followScreenOffset); return;
        case FollowMode::Rectangle: {
            // Works on a copy, so the followed node's record stays as it is; only x and y shift,
            // and the offset's z is not used.
            Rect moved = instance->rectangle;
            moved.x += followScreenOffset.x;
            moved.y += followScreenOffset.y;
            screenRectangle.SetValue(moved);
            return;
        }
    }
    // Both known modes return inside the switch, so only a value outside the enumeration arrives
    // here.
    throw ArgumentError("Cannot update transform in this mode: " + std::to_string(static_cast<int>(followMode)));
}

void UiDataStorageNodeTransform::OnShutdown() {
    UnfollowOtherElement();
    // Nodes still following this one keep their reference to it but receive no further events.
    registerInstanceEvent.Clear();
    UiDataStorageNode::OnShutdown();
}

void UiDataStorageNodeRectTransformFollower::Describe(TypeBuilder<UiDataStorageNodeRectTransformFollower>& type) {
    type.Base<UiDataStorageNode>().Field("followedTransform",
                                         &UiDataStorageNodeRectTransformFollower::followedTransform);
}

Rect UiDataStorageNodeRectTransformFollower::Rectangle() const {
    const UiDataStorageNodeTransform::Instance* first = Require(followedTransform).FirstInstance();
    // Emptied slots do not count, so this also happens once each registered instance has been
    // removed.
    if (!first) throw InvalidOperationError("Sequence contains no elements");
    return first->rectangle;
}

void UiDataStorageNodeRectTransformFollower::RemapReferences(ReferenceMap& map) {
    UiDataStorageNode::RemapReferences(map);
    map.TryRemap(followedTransform);
}

void RegisterTransformNodes() {
    Register<UiDataStorageNodeTransform, UiDataStorageNodeRectTransformFollower>();
}

}  // namespace Kelvane::Ui
