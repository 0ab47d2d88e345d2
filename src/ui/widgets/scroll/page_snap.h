#pragma once

#include <vector>

#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "framework/engine_behaviour.h"
#include "ui/widgets/scroll/scroll_rect.h"

namespace Kelvane::Ui {

/// Treats the active children of a scroll rect's content as pages, and whenever the player lets go eases the view to
/// the page that shows most, or one page on after a quick flick. It can be told a page to show, except in mid-drag.
/// It runs in the frame pass only while it eases, and stops the moment the player drags.
///
///     ScrollViewPageSnap: { scrollRect: ., content: Viewport/Content, smoothing: 0.01 }
class ScrollViewPageSnap final : public EngineBehaviour {
public:
    static constexpr float PositionDifferenceEpsilon = 1e-6f;

    static void Describe(TypeBuilder<ScrollViewPageSnap>& type);

    int PageCount() const { return static_cast<int>(pageList.size()); }
    int ActivePage() const { return targetPage; }
    /// Clamped into the pages; ignored while the player drags.
    void SetActivePage(int value);
    bool Interactable() const { return scrollRect && scrollRect->Interactable(); }
    void SetInteractable(bool value);
    /// Where a release goes: the closest page, or the next one on after a flick faster than the threshold.
    int TargetPage() const;
    /// The page that covers most of the viewport; the earlier of two equals; 0 when none shows.
    int ClosestPage() const;
    const std::vector<Ref<RectTransform>>& Pages() const { return pageList; }

    void OnWake() override;
    void OnDestroyed() override;
    UpdateState OnFrame() override;

    Ref<ScrollRect> scrollRect;
    Ref<RectTransform> content;
    /// What is left of the distance after one second of easing.
    float smoothing = 0.01f;
    /// In viewports a second.
    float jogVelocityThreshold = 0.5f;
    /// Set when an easing is interrupted by a drag, and when one arrives; nothing clears them.
    bool cancelled = false, finished = false;

    Event<Vector2, Vector2, bool> draggingOverLimit;

private:
    void RebuildPages();
    void Run();

    std::vector<Ref<RectTransform>> pageList;
    int targetPage = 0;
    Connections connections;
};

/// One dot per page of a page snap, made from a template dot; the current page's dot in its own colour.
class ScrollViewPageDots final : public EngineBehaviour {
public:
    static void Describe(TypeBuilder<ScrollViewPageDots>& type);

    int DotCount() const { return static_cast<int>(dotList.size()); }
    void SetDotColour(Image& dot, int index) const;

    void OnWake() override;
    void EngineFrame() override;

    Ref<ScrollViewPageSnap> scrollView;
    Ref<Image> dot;
    Colour activeColour = Colour::White(), inactiveColour{1, 1, 1, 0.4f};

private:
    std::vector<Ref<Image>> dotList;
    int activePage = 0;
};

void RegisterPageSnap();

}  // namespace Kelvane::Ui
