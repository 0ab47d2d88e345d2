#pragma once

#include <memory>
#include <string>

#include "engine/animation/clip_player.h"
#include "engine/canvas/canvas_group.h"
#include "engine/core/curve.h"
#include "engine/render/mesh_renderer.h"
#include "ui/model/nodes/animate_node.h"
#include "ui/widgets/base/populator.h"

namespace Kelvane::Ui {

/// The visible side of an animate node's playhead: it tells the node how long its animation is, and poses its element
/// at the node's time every frame. It can also hide its own object while the node rests in one state; the node's next
/// real change of state shows it again, although the hidden populator no longer runs.
class UiAnimatePopulator : public UiPopulatorOf<UiDataStorageNodeAnimate> {
public:
    using State = UiDataStorageNodeAnimate::State;

    static void Describe(TypeBuilder<UiAnimatePopulator>& type);

    void OnEnabled() override;
    UpdateState OnFrame() override;
    /// Follows the node's hiding switch.
    void Refresh() override;

    /// Poses the element at the node's time.
    virtual void RefreshAnimate() = 0;
    /// Seconds from one end to the other.
    virtual float TotalAnimationTime() const = 0;
    /// 0 at the start, 1 at the end, else where the node's time stands.
    float NormalizedPlaybackTime() const;
    /// Gives the node the animation's length, and so its speed.
    void DataUpdate();
    /// Shows its object exactly while the node is not in the hiding state, when hiding is allowed.
    void UpdateSceneObjectActiveStateFromData();

    bool allowDisableSceneObjectOnState = false;
    State disableSceneObjectState = State::Start;

protected:
    bool Setup() override;
    void Shutdown() override { stateChanged = {}; }
    virtual void Initialise();
    /// Raised by the node at each change of state; `inconsequential` for a play towards the end it rests at.
    virtual void StateHasChangedListener(bool inconsequential);

private:
    ElementValue<BooleanValue> allowDisableSceneObjectState;
    Connection stateChanged;
};

/// An animation given by a curve in seconds; its length is the time of the last key, so it needs one.
class UiAnimatePopulatorCurve : public UiAnimatePopulator {
public:
    static void Describe(TypeBuilder<UiAnimatePopulatorCurve>& type) {
        type.Base<UiAnimatePopulator>().Field("curve", &UiAnimatePopulatorCurve::curve);
    }

    float TotalAnimationTime() const override { return curve.EndTime(); }
    float CurrentCurveValue() const { return curve.Evaluate(NormalizedPlaybackTime() * TotalAnimationTime()); }

    Curve curve;

protected:
    bool Setup() override { return !curve.keys.empty() && UiAnimatePopulator::Setup(); }
};

/// Fades a graphic (through its tint, which leaves its colour alone) and a canvas group, whichever are given.
///
///     UiAnimatePopulatorAlpha: { animationData: panel/open, canvasGroup: ., curve: [[0, 0], [0.25, 1]] }
class UiAnimatePopulatorAlpha final : public UiAnimatePopulatorCurve {
public:
    static void Describe(TypeBuilder<UiAnimatePopulatorAlpha>& type);
    void RefreshAnimate() override;

    Ref<Graphic> canvasRenderer;
    Ref<CanvasGroup> canvasGroup;
};

/// Grows its object from nothing to the scale it was set up with, by the curve clamped to 0..1.
class UiAnimatePopulatorScale final : public UiAnimatePopulatorCurve {
public:
    static void Describe(TypeBuilder<UiAnimatePopulatorScale>& type) { type.Base<UiAnimatePopulatorCurve>(); }
    void RefreshAnimate() override;

protected:
    void Initialise() override;

private:
    Vector3 initialScale{1};
};

/// A named number of a graphic's material, on a copy of the material made when it wakes, so that the shared one stays
/// as it is; the graphic gets its authored material back when this goes.
class UiAnimatePopulatorShaderFloatProperty final : public UiAnimatePopulatorCurve {
public:
    static void Describe(TypeBuilder<UiAnimatePopulatorShaderFloatProperty>& type);

    void OnWake() override;
    void OnDestroyed() override;
    void RefreshAnimate() override;

    Ref<Graphic> maskableGraphic;
    std::string shaderPropertyName;

protected:
    bool Setup() override { return material && UiAnimatePopulatorCurve::Setup(); }

private:
    std::shared_ptr<UiMaterial> original, material;
};

/// A named number of a mesh renderer's own material.
class Ui3dAnimatePopulatorShaderFloatProperty final : public UiAnimatePopulatorCurve {
public:
    static void Describe(TypeBuilder<Ui3dAnimatePopulatorShaderFloatProperty>& type);
    void RefreshAnimate() override;

    Ref<MeshRenderer> meshRenderer;
    std::string shaderPropertyName;

protected:
    bool Setup() override { return meshRenderer && UiAnimatePopulatorCurve::Setup(); }
};

/// Poses the objects below a clip player by its current clip at the node's time; the player itself never plays. A
/// resting pose is sampled once, and again only after the node's next change of state or a re-enable.
class UiAnimatePopulatorSingleClip final : public UiAnimatePopulator {
public:
    static void Describe(TypeBuilder<UiAnimatePopulatorSingleClip>& type);

    void OnEnabled() override;
    void RefreshAnimate() override;
    /// The current clip's length; 0 without one.
    float TotalAnimationTime() const override;

    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name);
    /// Makes it the clip shown, and poses the element by it.
    void SetClip(std::shared_ptr<AnimationClip> clip);
    /// Empty without a clip.
    std::string ClipName() const;
    UiDataStorageNodeAnimate* AnimationDataStorageNode() const { return node.Get(); }

    Ref<ClipPlayer> cachedAnimation;

protected:
    bool Setup() override;
    void StateHasChangedListener(bool inconsequential) override;

private:
    bool skipAnimationUpdate = false;
    bool hasCalledSetup = false;
};

void RegisterAnimatePopulators();

}  // namespace Kelvane::Ui
