#pragma once

#include <string>

#include "engine/core/ordered_map.h"
#include "engine/render/camera.h"
#include "ui/model/values/value_types.h"

namespace Kelvane::Ui {

/// Where the elements drawn from it are on the screen, each recorded under its instance id by its populator, and
/// where game code wants them: a screen position (which the populator reaches by `screenPositionWeight`), a
/// rectangle and a rotation. It can also follow another transform node, copying the position or the rectangle of one
/// of that node's instances as it is recorded.
class UiDataStorageNodeTransform final : public UiDataStorageNode {
public:
    struct Instance {
        bool enabled = false;
        Vector3 position{0};
        Rect rectangle;
        float rotation = 0;
    };
    enum class FollowMode { Rectangle, Position };
    BOOST_DESCRIBE_NESTED_ENUM(FollowMode, Rectangle, Position)

    static void Describe(TypeBuilder<UiDataStorageNodeTransform>& type);

    /// An empty id is ignored.
    void RegisterInstance(const std::string& id, bool enabled, Vector3 position, const Rect& rectangle, float rotation);
    void UnregisterInstance(const std::string& id);
    int InstanceCount() const { return static_cast<int>(instanceSlots.size() - freedSlots.size()); }
    /// The first in the order of registration, where an id registered after a removal takes the place of the one most
    /// recently removed. Null when there is none.
    const Instance* FirstInstance() const;
    const Instance* GetInstance(std::string_view id) const;
    /// The first enabled instance's id, or none.
    std::optional<std::string> TryGetEnabledInstance() const;
    bool HasEnabledInstance() const { return TryGetEnabledInstance().has_value(); }

    /// Follows the other node's instance of that id, or its first one for an empty id.
    void FollowOtherElement(UiDataStorageNodeTransform& other, FollowMode mode, Vector3 screenOffset, std::string id);
    void UnfollowOtherElement();
    bool IsInFollowMode() const { return following.Get() != nullptr; }

    void OnShutdown() override;

    RectangleValue screenRectangle;
    Vector3Value screenPosition;
    FloatValue rotation;
    float screenPositionWeight = 1;
    Ref<Camera> scaleCamera;
    Vector3 scaleOffset{0};
    float scaleMultiplier = 1;
    /// Raised by every registration, with the id.
    Event<const std::string&, UiDataStorageNodeTransform&> registerInstanceEvent;

private:
    void OnFollowedInstance(const std::string& id, UiDataStorageNodeTransform& node);

    /// The registered instances in their order; a removed one leaves an empty slot that the next new id fills, the
    /// most recently emptied first.
    struct InstanceSlot {
        std::optional<std::string> id;
        Instance instance;
    };
    InstanceSlot* FindSlot(std::string_view id);
    const InstanceSlot* FindSlot(std::string_view id) const;

    std::vector<InstanceSlot> instanceSlots;
    std::vector<std::size_t> freedSlots;
    Ref<UiDataStorageNodeTransform> following;
    FollowMode followMode = FollowMode::Rectangle;
    Vector3 followScreenOffset{0};
    std::string followId;
    Connection followConnection;
};

/// Follows the rectangle of the first element drawn from a transform node.
class UiDataStorageNodeRectTransformFollower final : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeRectTransformFollower>& type);

    /// `InvalidOperationError` when the transform has no instance; ask `HasRectangle` first.
    Rect Rectangle() const;
    bool HasRectangle() const { return followedTransform && followedTransform->InstanceCount() > 0; }

    void RemapReferences(ReferenceMap& map) override;

    Ref<UiDataStorageNodeTransform> followedTransform;
};

void RegisterTransformNodes();

}  // namespace Kelvane::Ui
