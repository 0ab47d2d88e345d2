#pragma once

#include <memory>
#include <vector>

#include "engine/animation/clip_player.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/rect_transform.h"
#include "engine/platform/screen.h"
#include "framework/engine_behaviour.h"
#include "ui/widgets/images/animate_populators.h"

namespace Kelvane::Ui {

/// The kinds of screen that some elements are corrected for.
enum class UiAdjustDisplayType { None, iPhoneX };
BOOST_DESCRIBE_ENUM(UiAdjustDisplayType, None, iPhoneX)

/// Offsets of a rectangle's edges: left and bottom of its lower-left corner, right and top of its upper-right one.
struct AnchorInfo {
    static void Describe(TypeBuilder<AnchorInfo>& type);

    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const AnchorInfo&) const = default;
};

/// An element corrected for some kinds of screen in some orientations.
class UiAdjustComponent : public EngineBehaviour {
public:
    static void Describe(TypeBuilder<UiAdjustComponent>& type) { type.Base<EngineBehaviour>(); }

    virtual void AdjustUi(UiAdjustDisplayType type, ScreenOrientation orientation) = 0;
};

/// A correction of one value: the authored value is captured when it wakes, and every adjustment starts again from
/// it, so that turning the screen back and forth never adds up. The first entry for the display type and
/// orientation applies; with none the authored value stays.
template <class T>
class UiAdjustGeneric : public UiAdjustComponent {
public:
    struct AdjustInfo {
        static void Describe(TypeBuilder<AdjustInfo>& type) {
            type.Field("adjustType", &AdjustInfo::adjustType)
                .Field("screenOrientation", &AdjustInfo::screenOrientation)
                .Field("adjustDelta", &AdjustInfo::adjustDelta);
        }

        UiAdjustDisplayType adjustType = UiAdjustDisplayType::iPhoneX;
        ScreenOrientation screenOrientation = ScreenOrientation::Portrait;
        T adjustDelta{};
    };

    static void Describe(TypeBuilder<UiAdjustGeneric>& type) {
        type.template Base<UiAdjustComponent>().Field("adjustInfos", &UiAdjustGeneric::adjustInfos);
    }

    void OnWake() override {
        UiAdjustComponent::OnWake();
        CacheUiComponent();
        unadjustedValue = CurrentUiValue();
    }

    void AdjustUi(UiAdjustDisplayType type, ScreenOrientation orientation) override {
        SetUiValue(unadjustedValue);
        for (const AdjustInfo& info : adjustInfos) {
            if (info.adjustType != type || info.screenOrientation != orientation) continue;
            ApplyAdjustDelta(info.adjustDelta);
            return;
        }
    }

    const T& UnadjustedValue() const { return unadjustedValue; }

    std::vector<AdjustInfo> adjustInfos;

protected:
    virtual void CacheUiComponent() = 0;
    virtual T CurrentUiValue() const = 0;
    virtual void SetUiValue(const T& value) = 0;
    virtual void ApplyAdjustDelta(const T& delta) = 0;

    T unadjustedValue{};
};

/// The corrections of one number, and of one point or offset.
using UiAdjustFloat = UiAdjustGeneric<float>;
using UiAdjustVector3 = UiAdjustGeneric<Vector3>;

/// The base of the corrections of a rectangle on the element's own object.
template <class T>
class UiAdjustRect : public UiAdjustGeneric<T> {
public:
    static void Describe(TypeBuilder<UiAdjustRect>& type) { type.template Base<UiAdjustGeneric<T>>(); }

protected:
    void CacheUiComponent() override { rect = this->GetObject().template GetOrAddComponent<RectTransform>(); }
    RectTransform& Rect() const { return *rect; }

private:
    Ref<RectTransform> rect;
};

/// Adds to the height by which the rectangle differs from its anchors.
class UiAdjustRectHeight final : public UiAdjustRect<float> {
public:
    static void Describe(TypeBuilder<UiAdjustRectHeight>& type) { type.Base<UiAdjustRect<float>>(); }

protected:
    float CurrentUiValue() const override { return Rect().SizeDelta().y; }
    void SetUiValue(const float& value) override { Rect().SetSizeDelta({Rect().SizeDelta().x, value}); }
    void ApplyAdjustDelta(const float& delta) override { SetUiValue(Rect().SizeDelta().y + delta); }
};

/// Puts another width-height match on the canvas scaler: the correction is the new match, not an increment.
class UiAdjustCanvasScalerWidthHeightMatch final : public UiAdjustFloat {
public:
    static void Describe(TypeBuilder<UiAdjustCanvasScalerWidthHeightMatch>& type) { type.Base<UiAdjustFloat>(); }

protected:
    void CacheUiComponent() override { scaler = GetComponent<CanvasScaler>(); }
    float CurrentUiValue() const override { return scaler ? scaler->matchWidthOrHeight : 0; }
    void SetUiValue(const float& value) override {
        if (scaler) scaler->matchWidthOrHeight = value;
    }
    void ApplyAdjustDelta(const float& delta) override { SetUiValue(delta); }

private:
    Ref<CanvasScaler> scaler;
};

class UiAdjustAnchoredPosition final : public UiAdjustRect<Vector3> {
public:
    static void Describe(TypeBuilder<UiAdjustAnchoredPosition>& type) { type.Base<UiAdjustRect<Vector3>>(); }

protected:
    Vector3 CurrentUiValue() const override { return Vector3(Rect().AnchoredPosition(), 0); }
    void SetUiValue(const Vector3& value) override { Rect().SetAnchoredPosition(Vector2(value)); }
    void ApplyAdjustDelta(const Vector3& delta) override {
        Rect().SetAnchoredPosition(Rect().AnchoredPosition() + Vector2(delta));
    }
};

class UiAdjustLocalPosition final : public UiAdjustRect<Vector3> {
public:
    static void Describe(TypeBuilder<UiAdjustLocalPosition>& type) { type.Base<UiAdjustRect<Vector3>>(); }

protected:
    Vector3 CurrentUiValue() const override { return GetObject().LocalPosition(); }
    void SetUiValue(const Vector3& value) override { GetObject().SetLocalPosition(value); }
    void ApplyAdjustDelta(const Vector3& delta) override {
        GetObject().SetLocalPosition(GetObject().LocalPosition() + delta);
    }
};

/// Moves the rectangle's edges by their offsets from the anchors.
class UiAdjustUiAnchor final : public UiAdjustRect<AnchorInfo> {
public:
    static void Describe(TypeBuilder<UiAdjustUiAnchor>& type) { type.Base<UiAdjustRect<AnchorInfo>>(); }

protected:
    AnchorInfo CurrentUiValue() const override;
    void SetUiValue(const AnchorInfo& value) override;
    void ApplyAdjustDelta(const AnchorInfo& delta) override;
};

/// Plays another clip on the element, posed at once where its animate populator's node stands.
class UiAdjustAnimation final : public UiAdjustGeneric<std::shared_ptr<AnimationClip>> {
public:
    static void Describe(TypeBuilder<UiAdjustAnimation>& type) {
        type.Base<UiAdjustGeneric<std::shared_ptr<AnimationClip>>>();
    }

protected:
    void CacheUiComponent() override;
    std::shared_ptr<AnimationClip> CurrentUiValue() const override;
    void SetUiValue(const std::shared_ptr<AnimationClip>& value) override { ApplyAdjustDelta(value); }
    void ApplyAdjustDelta(const std::shared_ptr<AnimationClip>& clip) override;

private:
    Ref<ClipPlayer> player;
    Ref<UiAnimatePopulator> populator;
};

/// Applies the corrections of every adjustment of its scene, found when it wakes: before its first frame and
/// whenever the screen turns. With `forceAdjustType` at `None` it asks the device, which reports no notch here.
class UiAdjustSceneController final : public EngineBehaviour {
public:
    static void Describe(TypeBuilder<UiAdjustSceneController>& type);

    static bool DeviceIsIPhoneX();
    void CacheUiAdjustBehaviours();
    void RefreshUiPositions();
    void AdjustUiPositions(UiAdjustDisplayType type, ScreenOrientation orientation);

    void OnWake() override;
    void OnFirstFrame() override { RefreshUiPositions(); }
    void EngineFrame() override;

    UiAdjustDisplayType forceAdjustType = UiAdjustDisplayType::None;
    bool hasForcedScreenOrientation = false;

private:
    static ScreenOrientation CurrentOrientation();

    ScreenOrientation lastRecordedScreenOrientation = ScreenOrientation::Portrait;
    std::vector<Ref<UiAdjustComponent>> cachedUiAdjustComponents;
};

void RegisterNotchAdjustments();

}  // namespace Kelvane::Ui
