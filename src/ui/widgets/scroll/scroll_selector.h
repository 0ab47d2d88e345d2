#pragma once

#include <string>
#include <vector>

#include "engine/core/ordered_map.h"
#include "framework/engine_behaviour.h"
#include "ui/widgets/lists/list_populators.h"
#include "ui/widgets/scroll/scroll_rect.h"

namespace Kelvane::Ui {

/// A named spot in a scroll view's content, for a selector to scroll to.
class ScrollViewLocator final : public EngineBehaviour, public IUiLocator {
public:
    static void Describe(TypeBuilder<ScrollViewLocator>& type);

    std::string Id() const override { return locatorId; }
    Vector2 Position() const override { return Vector2(GetObject().LocalPosition()); }
    bool Active() const override { return IsActiveAndEnabled(); }

    std::string locatorId;
};

/// Eases a scroll view to a spot named by id: one of its own locators, or a row of one of its lists. It runs in the
/// frame pass only while it eases, stops the moment the player drags, and takes selections from its first frame
/// pass on. An id it cannot find while an easing runs stops that easing.
///
///     ScrollViewSelector: { scrollRect: ., content: Viewport/Content, locatorContainerList:
///     [Viewport/Content:UiListPopulator] }
class ScrollViewSelector final : public EngineBehaviour {
public:
    static constexpr float PositionDifferenceEpsilon = 5e-5f;

    static void Describe(TypeBuilder<ScrollViewSelector>& type);

    /// False until it is ready; then true, found or not.
    bool Select(const std::string& id);
    void SetNormalizedPosition(Vector2 position);
    bool Ready() const { return ready; }
    bool Easing() const { return currentLocator != nullptr; }

    /// Throws `DuplicateKeyError` for two fixed locators of one id.
    void OnWake() override;
    UpdateState OnFrame() override;

    Ref<ScrollRect> scrollRect;
    Ref<RectTransform> content;
    std::vector<Ref<ScrollViewLocator>> locatorList;
    std::vector<Ref<UiLocatorContainerPopulator>> locatorContainerList;
    float smoothing = 0;
    bool cancelled = false, finished = false;

private:
    OrderedMap<std::string, Ref<ScrollViewLocator>> locatorMap;
    IUiLocator* currentLocator = nullptr;
    /// What owns the current locator, which may be gone by the next frame.
    Ref<Object> currentOwner;
    bool ready = false;
};

void RegisterScrollSelector();

}  // namespace Kelvane::Ui
