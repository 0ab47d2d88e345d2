/*
 * Shows a long list with only as many row objects as the view needs. `SizeContent` makes the
 * content as tall as all the rows together, and before canvases render `UpdateRows` turns the
 * scroll offset into the range from `first` up to but not including `end`. Rows still in that
 * range are left alone, the others are given the indices that came into view, and new copies are
 * made only when none is spare. A smooth scroll just moves the content a little each frame, and
 * the rows follow from its position.
 */
#include "engine/canvas/recycling_list.h"

#include "engine/canvas/canvas_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/scroll_view.h"
#include "engine/canvas/text.h"
#include "engine/core/text.h"

namespace Engine {

void ListRowText::Describe(TypeBuilder<ListRowText>& type) {
    type.Base<Component>()
        .Field("text", &ListRowText::text)
        .Field("format", &ListRowText::format)
        .Field("firstNumber", &ListRowText::firstNumber);
}

void ListRowText::OnRowShown(int index) {
    // With format "Row {}" and `firstNumber` 1, index 0 reads "Row 1".
    if (text) text->SetText(ReplaceAll(format, "{}", std::to_string(index + firstNumber)));
}

void RecyclingList::Describe(TypeBuilder<RecyclingList>& type) {
    type.Base<Component>()
        .Field("scrollView", &RecyclingList::scrollView)
        .Field("rowTemplate", &RecyclingList::rowTemplate)
        .Field("rowHeight", &RecyclingList::rowHeight)
        .Field("spacing", &RecyclingList::spacing)
        .Field("paddingTop", &RecyclingList::paddingTop)
        .Field("paddingBottom", &RecyclingList::paddingBottom)
        .Field("totalCount", &RecyclingList::totalCount);
}

void RecyclingList::OnWake() {
    if (!scrollView) scrollView = GetComponent<ScrollView>();
    // A template kept in the scene as an example row is not itself a row.
    if (rowTemplate && rowTemplate->ActiveSelf() && scrollView && scrollView->Content() &&
        rowTemplate->IsChildOf(scrollView->Content()->GetObject())) {
        rowTemplate->SetActive(false);
    }
}

void RecyclingList::OnEnabled() {
    // Reading the content's position before each render catches scrolling from whatever source, so
    // the list needs no scroll event.
    beforeLayout = CanvasSystem::Of().WillRenderCanvases.Add([this] { UpdateRows(); });
    SizeContent();
}

void RecyclingList::OnDisabled() {
    beforeLayout.Disconnect();
}

void RecyclingList::OnDestroyed() {
    for (Row& row : rows) {
        if (!row.object) continue;
        for (IListRow* listener : row.object->GetComponents<IListRow>()) listener->OnRowCleared();
    }
}

// The distance from the top of one row to the top of the next: a 40 tall template with spacing 5
// gives 45. Taking the height as at least 1 keeps the pitch above zero for spacing of 0 or more,
// which `UpdateRows` needs to divide by it.
float RecyclingList::Pitch() const {
    float height = rowHeight;
    if (height <= 0 && rowTemplate) {
        if (auto* rect = rowTemplate->GetComponent<RectTransform>()) height = rect->Size().y;
    }
    return std::max(height, 1.f) + spacing;
}

float RecyclingList::ScrollOffset() const {
    if (!scrollView || !scrollView->Content()) return 0;
    // The content hangs from the top of the view: its top edge above the view's top is how far it scrolled.
    return scrollView->Content()->AnchoredPosition().y;
}

void RecyclingList::SetTotalCount(int count) {
    if (count < 0) throw OutOfRangeError("A list cannot have fewer than no rows");
    if (count == totalCount) return;
    totalCount = count;
    SizeContent();
    for (Row& row : rows) {
        // Marks rows past the new end as showing nothing, so `UpdateRows` takes them as spare.
        if (row.index >= totalCount) row.index = -1;
    }
    UpdateRows();
}

void RecyclingList::SizeContent() {
    if (!scrollView || !scrollView->Content()) return;
    RectTransform& content = *scrollView->Content();
    content.SetAnchors(Vector2(0, 1), Vector2(1, 1));
    // With the pivot on the top edge, a change of height grows or shrinks the content at the
    // bottom and the scroll offset stays valid.
    content.SetPivot(Vector2(0.5f, 1));
    // The last row has no spacing after it. Three rows of 40 with spacing 5 and padding of 10 at
    // both ends make 20 + 135 - 5 = 150. An empty list has no padding either.
    const float height =
        totalCount == 0 ? 0 : paddingTop + paddingBottom + Pitch() * static_cast<float>(totalCount) - spacing;
    content.SetSizeDelta(Vector2(0, height));
}

void RecyclingList::Show(Row& row, int index) {
    row.index = index;
    auto& rect = row.object->GetOrAddComponent<RectTransform>();
    const float height = Pitch() - spacing;
    rect.SetAnchors(Vector2(0, 1), Vector2(1, 1));
    rect.SetPivot(Vector2(0.5f, 1));
    // Width and x are kept as they are, so side margins set on the template survive.
    rect.SetSizeDelta(Vector2(rect.SizeDelta().x, height));
    // Down is negative: with pitch 45 and top padding 10, index 2 sits at -100.
    rect.SetAnchoredPosition(Vector2(rect.AnchoredPosition().x, -(paddingTop + Pitch() * static_cast<float>(index))));
    if (!row.object->ActiveSelf()) row.object->SetActive(true);
    for (IListRow* listener : row.object->GetComponents<IListRow>()) {
        // A listener that throws does not keep the others from hearing of the row.
        Guarded(this, [&] { listener->OnRowShown(index); });
    }
    RowShown(*row.object, index);
}

void RecyclingList::UpdateRows() {
    // Rows destroyed from elsewhere go first, because the code below uses `row.object` without
    // testing it.
    std::erase_if(rows, [](const Row& row) { return !row.object; });
    if (!scrollView || !scrollView->Content() || !rowTemplate) return;
    const float viewHeight = scrollView->ViewRect().Size().y;
    const float pitch = Pitch();
    const float offset = ScrollOffset() - paddingTop;
    // With pitch 45, top padding 10, a view of 100 and a scroll of 100, the offset is 90: `first`
    // is 2 and `end` is 190 / 45 rounded up, 5, so rows 2 to 4 show. Clamping `end` to at least
    // `first` keeps the count below from going negative when the list is pulled past its ends.
    first = Clamp(FloorToInt(offset / pitch), 0, totalCount);
    end = Clamp(CeilToInt((offset + viewHeight) / pitch), first, totalCount);

    // Rows whose index went out of view are free for the indices that came into it.
    // Kept from call to call: scrolling a list allocates nothing once its rows exist.
    std::vector<std::size_t>& spare = spareScratch;
    std::vector<bool>& shown = shownScratch;
    spare.clear();
    shown.assign(static_cast<std::size_t>(end - first), false);
    for (std::size_t slot = 0; slot < rows.size(); ++slot) {
        const int index = rows[slot].index;
        if (index >= first && index < end) {
            shown[static_cast<std::size_t>(index - first)] = true;
        } else {
            // Rows with index -1 land here too, as `first` is never below 0.
            spare.push_back(slot);
        }
    }
    for (int index = first; index < end; ++index) {
        // A row that keeps its index is not told again; `RefreshVisible` does that when the data
        // changed.
        if (shown[static_cast<std::size_t>(index - first)]) continue;
        std::size_t slot;
        if (spare.empty()) {
            rows.push_back({&Instantiate(*rowTemplate, &scrollView->Content()->GetObject()), -1});
            slot = rows.size() - 1;
        } else {
            slot = spare.back();
            spare.pop_back();
        }
        Show(rows[slot], index);
    }
    // What is left over is hidden but kept, ready for the next index that scrolls in.
    for (std::size_t slot : spare) {
        Row& row = rows[slot];
        if (row.object->ActiveSelf()) row.object->SetActive(false);
        row.index = -1;
    }
}

void RecyclingList::RefreshVisible() {
    for (Row& row : rows) {
        if (row.object && row.index >= 0) Show(row, row.index);
    }
}

void RecyclingList::Clear() {
    for (Row& row : rows) {
        if (!row.object) continue;
        // Listeners hear of it before their object is destroyed, while they can still let go of
        // what they hold.
        for (IListRow* listener : row.object->GetComponents<IListRow>()) {
            Guarded(this, [&] { listener->OnRowCleared(); });
        }
        Destroy(*row.object);
    }
    rows.clear();
    totalCount = 0;
    first = end = 0;
    scrolling = false;
    SizeContent();
}

void RecyclingList::ScrollToRow(int index, float speed) {
    if (!scrollView || !scrollView->Content()) return;
    const float viewHeight = scrollView->ViewRect().Size().y;
    const float contentHeight = scrollView->Content()->Size().y;
    const float wanted = paddingTop + Pitch() * static_cast<float>(Clamp(index, 0, std::max(totalCount - 1, 0)));
    // The last rows cannot reach the top without leaving a gap below. If the content is 465 tall
    // and the view 100, a wanted offset of 415 becomes 365; content shorter than the view stays at
    // 0.
    scrollTarget = Clamp(wanted, 0, std::max(contentHeight - viewHeight, 0.f));
    scrollView->StopMovement();
    if (speed <= 0) {
        RectTransform& content = *scrollView->Content();
        content.SetAnchoredPosition(Vector2(content.AnchoredPosition().x, scrollTarget));
        scrolling = false;
        // Updates now rather than at the next render, so `RowAt` finds the row as soon as this
        // returns.
        UpdateRows();
        return;
    }
    scrollSpeed = speed;
    scrolling = true;
}

void RecyclingList::EngineFrame() {
    if (!scrolling || !scrollView || !scrollView->Content()) return;
    // The user's drag wins: the scroll is given up, not resumed afterwards.
    if (scrollView->IsDragging()) {
        scrolling = false;
        return;
    }
    RectTransform& content = *scrollView->Content();
    // Unscaled time keeps the scroll at its speed while game time is slowed or paused.
    const float y = MoveTowards(content.AnchoredPosition().y, scrollTarget, scrollSpeed * Time().UnscaledDeltaTime());
    scrollView->StopMovement();
    content.SetAnchoredPosition(Vector2(content.AnchoredPosition().x, y));
    // The comparison is exact, so the scroll ends on the frame that lands on the target itself.
    scrolling = y != scrollTarget;
}

SceneObject* RecyclingList::RowAt(int index) const {
    for (const Row& row : rows) {
        if (row.index == index && row.object) return row.object.Get();
    }
    return nullptr;
}

}  // namespace Engine
