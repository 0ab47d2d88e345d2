/*
 * Turns the events of a scroll rect into a page to rest on, and mirrors that page in a row of
 * dots. A change of content size rebuilds the page list, and the end of a drag picks a target
 * page; both then start the frame update, which eases the view until it arrives, is dragged or has
 * nothing to ease to. The dots take no events: they compare their count and active page with the
 * snap's as frames pass. Page numbers index the list of active pages, so they hold only until the
 * next rebuild.
 */
#include "ui/widgets/scroll/page_snap.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "foundation/maths/angle.h"

namespace Kelvane::Ui {

void ScrollViewPageSnap::Describe(TypeBuilder<ScrollViewPageSnap>& type) {
    type.Base<EngineBehaviour>()
        .Field("scrollRect", &ScrollViewPageSnap::scrollRect)
        .Field("content", &ScrollViewPageSnap::content)
        .Field("smoothing", &ScrollViewPageSnap::smoothing)
        .Field("jogVelocityThreshold", &ScrollViewPageSnap::jogVelocityThreshold)
        .Field("targetPage", &ScrollViewPageSnap::targetPage);
}

void ScrollViewPageSnap::OnWake() {
    EngineBehaviour::OnWake();
    // The list stays empty until the scroll rect first reports a content size, which it does from
    // its late frame; until then PageCount() is 0.
    pageList.clear();
    ScrollRect* scroll = scrollRect.Get();
    if (!scroll) return;
    connections += scroll->contentSizeChanged.Add([this](Vector3) { RebuildPages(); });
    connections += scroll->draggingChanged.Add([this](bool dragging) {
        // The scroll rect stores its flag before raising this event, so Dragging() already reads
        // false here and the easing started below is not cancelled by the drag that has just
        // ended.
        if (dragging) return;
        targetPage = TargetPage();
        Run();
    });
    connections += scroll->draggingOverLimit.Add(
        [this](Vector2 over, Vector2 velocity, bool held) { draggingOverLimit(over, velocity, held); });
}

// The callbacks capture this, so they are disconnected before the base class tears the behaviour
// down.
void ScrollViewPageSnap::OnDestroyed() {
    connections.Clear();
    EngineBehaviour::OnDestroyed();
}

// Several triggers can come while an easing is under way; the check keeps the behaviour from being
// registered twice.
void ScrollViewPageSnap::Run() {
    if (!IsRegisteredForUpdate(UpdateType::Frame)) RegisterForUpdate(UpdateType::Frame);
}

void ScrollViewPageSnap::RebuildPages() {
    pageList.clear();
    if (RectTransform* pages = scrollRect ? scrollRect->Content() : nullptr) {
        for (SceneObject* child : pages->GetObject().Children()) {
            // Inactive children and those without a RectTransform get no number. With children A,
            // B (inactive) and C, page 1 is C.
            auto* page = child->GetComponent<RectTransform>();
            if (page && child->ActiveInHierarchy()) pageList.emplace_back(page);
        }
    }
    Run();
}

void ScrollViewPageSnap::SetActivePage(int value) {
    if (scrollRect && scrollRect->Dragging()) return;
    // The inner max keeps the upper bound from falling below 0, as std::clamp requires. With 3
    // pages a value of 7 becomes 2; with no pages any value becomes 0.
    targetPage = std::clamp(value, 0, std::max(PageCount() - 1, 0));
    Run();
}

void ScrollViewPageSnap::SetInteractable(bool value) {
    if (scrollRect) scrollRect->SetInteractable(value);
}

int ScrollViewPageSnap::TargetPage() const {
    const int closest = ClosestPage();
    if (!scrollRect) return closest;
    const Vector2 v = scrollRect->ScaledVelocity();
    // Squared lengths are compared, which spares a square root: at a threshold of 0.5, a speed of
    // 0.6 gives 0.36 > 0.25 and counts as a flick. The negated form also sends a NaN velocity, as
    // from a viewport of size 0, to the closest page.
    if (!(glm::dot(v, v) > jogVelocityThreshold * jogVelocityThreshold)) return closest;
    // The stronger axis decides, with leftward and upward motion counting as forward. A velocity
    // of (-0.8, 0.1) gives 0.8, so page 1 of three leads to page 2, and from page 2 the clamp
    // stays there.
    const float along = std::abs(v.x) > std::abs(v.y) ? -v.x : v.y;
    const int direction = along > 0 ? 1 : -1;
    return std::min(std::max(closest + direction, 0), std::max(PageCount() - 1, 0));
}

int ScrollViewPageSnap::ClosestPage() const {
    if (!scrollRect) return 0;
    const Rect view = scrollRect->ViewRect().LocalRect();
    int best = 0;
    // Starts below any possible score, so that even an overlap of zero size beats having no page
    // at all.
    float bestScore = -1;
    for (int i = 0; i < PageCount(); ++i) {
        const RectTransform* page = pageList[static_cast<std::size_t>(i)].Get();
        if (!page) continue;
        Rect overlap;
        if (!RectExtensions::Intersect(scrollRect->GetContentRectangle(*page), view, overlap)) continue;
        // This is the squared diagonal of the visible part, not its area. Between pages that both
        // show their full height, the one with more visible width wins: 60 x 200 scores 43600, 40
        // x 200 scores 41600.
        const float score = overlap.width * overlap.width + overlap.height * overlap.height;
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

UpdateState ScrollViewPageSnap::OnFrame() {
    ScrollRect* scroll = scrollRect.Get();
    if (!scroll || !content) return UpdateState::Finished;
    if (scroll->Dragging()) {
        cancelled = true;
        return UpdateState::Finished;
    }
    if (PageCount() < 2) return UpdateState::Finished;
    // The list may have shrunk since the page was chosen.
    targetPage = std::clamp(targetPage, 0, PageCount() - 1);
    // A page destroyed since the last rebuild still holds its place in the list, so the reference
    // may be empty and the easing then ends.
    const RectTransform* page = pageList[static_cast<std::size_t>(targetPage)].Get();
    if (!page) return UpdateState::Finished;
    const Vector3 t = page->GetObject().LocalPosition();
    // EaseTowards wants the point for the viewport's lower-left corner, so the page's position is
    // lowered by one view height to bring it to the top. A page at (0, -400) in a view 200 high
    // gives (0, -600).
    const Vector2 point(t.x, t.y - scroll->ViewRect().LocalRect().height);
    if (!scroll->EaseTowards(*content, point, smoothing, Time().DeltaTime(), PositionDifferenceEpsilon, true))
        return UpdateState::Updating;
    finished = true;
    return UpdateState::Finished;
}

void ScrollViewPageDots::Describe(TypeBuilder<ScrollViewPageDots>& type) {
    type.Base<EngineBehaviour>()
        .Field("scrollView", &ScrollViewPageDots::scrollView)
        .Field("dot", &ScrollViewPageDots::dot)
        .Field("activeColour", &ScrollViewPageDots::activeColour)
        .Field("inactiveColour", &ScrollViewPageDots::inactiveColour);
}

void ScrollViewPageDots::OnWake() {
    EngineBehaviour::OnWake();
    dotList.clear();
    // The template is only a source for copies and stays hidden; this is why each copy is switched
    // on after it is made.
    if (dot) dot->GetObject().SetActive(false);
}

void ScrollViewPageDots::SetDotColour(Image& image, int index) const {
    image.SetColour(index == activePage ? activeColour : inactiveColour);
}

// Matches the number of dots to the pages first and recolours afterwards, so dots made in this
// frame are included when the active page has changed too.
void ScrollViewPageDots::EngineFrame() {
    if (!scrollView || !dot) return;
    const int pages = scrollView->PageCount();
    for (int i = DotCount(); i < pages; ++i) {
        SceneObject& copy = Instantiate(dot->GetObject(), dot->GetObject().Parent());
        copy.SetActive(true);
        Image* image = copy.GetComponent<Image>();
        dotList.emplace_back(image);
        // Coloured at once, because the method returns early below when the active page is
        // unchanged.
        SetDotColour(*image, i);
    }
    while (DotCount() > pages) {
        // The image may already be gone, but its entry is removed either way, so the loop ends.
        if (Image* last = dotList.back().Get()) Destroy(last->GetObject());
        dotList.pop_back();
    }
    if (activePage == scrollView->ActivePage()) return;
    activePage = scrollView->ActivePage();
    for (int i = 0; i < DotCount(); ++i) {
        if (Image* image = dotList[static_cast<std::size_t>(i)].Get()) SetDotColour(*image, i);
    }
}

void RegisterPageSnap() {
    Register<ScrollViewPageSnap, ScrollViewPageDots>();
}

}  // namespace Kelvane::Ui
