#include "ui/model/nodes/transform_nodes.h"

namespace Kelvane::Ui {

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

void UiDataStorageNodeTransform::RegisterInstance(const std::string& id, bool enabled, Vector3 position,
                                                  const Rect& rectangle, float rotationValue) {
    if (id.empty()) return;
    Instance& instance = instanceMap.GetOrAdd(id);
    instance = {enabled, position, rectangle, rotationValue};
    registerInstanceEvent(id, *this);
}

void UiDataStorageNodeTransform::UnregisterInstance(const std::string& id) {
    if (!id.empty()) instanceMap.Remove(id);
}

std::optional<std::string> UiDataStorageNodeTransform::TryGetEnabledInstance() const {
    for (const auto& [id, instance] : instanceMap) {
        if (instance.enabled) return id;
    }
    return std::nullopt;
}

void UiDataStorageNodeTransform::FollowOtherElement(UiDataStorageNodeTransform& other, FollowMode mode,
                                                    Vector3 screenOffset, std::string id) {
    UnfollowOtherElement();
    following = &other;
    followMode = mode;
    followScreenOffset = screenOffset;
    followId = std::move(id);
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
    if (!followId.empty() && id != followId) return;
    const Instance* instance = followId.empty() ? node.FirstInstance() : node.GetInstance(followId);
    if (!instance) return;
    switch (followMode) {
        case FollowMode::Position: screenPosition.SetValue(instance->position + followScreenOffset); return;
        case FollowMode::Rectangle: {
            Rect moved = instance->rectangle;
            moved.x += followScreenOffset.x;
            moved.y += followScreenOffset.y;
            screenRectangle.SetValue(moved);
            return;
        }
    }
    throw ArgumentError("Cannot update transform in this mode: " + std::to_string(static_cast<int>(followMode)));
}

void UiDataStorageNodeTransform::OnShutdown() {
    UnfollowOtherElement();
    registerInstanceEvent.Clear();
    UiDataStorageNode::OnShutdown();
}

void UiDataStorageNodeRectTransformFollower::Describe(TypeBuilder<UiDataStorageNodeRectTransformFollower>& type) {
    type.Base<UiDataStorageNode>().Field("followedTransform",
                                         &UiDataStorageNodeRectTransformFollower::followedTransform);
}

Rect UiDataStorageNodeRectTransformFollower::Rectangle() const {
    const UiDataStorageNodeTransform::Instance* first = Require(followedTransform).FirstInstance();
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
