#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace Engine {

class RectTransform;
class ScrollView;
class Text;

/// Components on a row of a recycling list, told which row it now shows and when the list let it go.
class IListRow {
public:
    virtual ~IListRow() = default;
    virtual void OnRowShown(int index) = 0;
    virtual void OnRowCleared() {}
};

/// Shows a row's number in a text: `format` with "{}" where the number goes, counting from `firstNumber`.
class ListRowText final : public Component, public IListRow {
public:
    static void Describe(TypeBuilder<ListRowText>& type);
    void OnRowShown(int index) override;

    Ref<Text> text;
    std::string format = "{}";
    int firstNumber = 1;
};

/// A vertical list of any length that makes only the rows that can be seen, copies of `rowTemplate`, and moves
/// them from one index to another as the list scrolls. Rows are `rowHeight` tall (the template's own height when
/// 0), `spacing` apart, from the top of the scroll view's content, which it sizes.
class RecyclingList final : public Component {
public:
    static void Describe(TypeBuilder<RecyclingList>& type);

    int TotalCount() const { return totalCount; }
    void SetTotalCount(int count);
    /// Tells every visible row its index again, for when what they show has changed.
    void RefreshVisible();
    /// Lets every row go and makes the list empty.
    void Clear();
    /// Brings a row to the top of the view, at once when `speed` is 0, else at that many pixels a second.
    void ScrollToRow(int index, float speed = 0);
    bool IsScrolling() const { return scrolling; }
    /// The row showing that index, or null if it is not visible.
    SceneObject* RowAt(int index) const;
    /// The first and one past the last visible index.
    int FirstVisible() const { return first; }
    int EndVisible() const { return end; }

    /// Raised after a row was told its new index.
    Event<SceneObject&, int> RowShown;

    Ref<ScrollView> scrollView;
    Ref<SceneObject> rowTemplate;
    float rowHeight = 0;
    float spacing = 0;
    float paddingTop = 0, paddingBottom = 0;

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void EngineFrame() override;

private:
    struct Row {
        Ref<SceneObject> object;
        int index = -1;
    };

    float Pitch() const;
    float ScrollOffset() const;
    void SizeContent();
    void UpdateRows();
    void Show(Row& row, int index);

    int totalCount = 0;
    int first = 0, end = 0;
    std::vector<Row> rows;
    std::vector<std::size_t> spareScratch;
    std::vector<bool> shownScratch;
    bool scrolling = false;
    float scrollTarget = 0, scrollSpeed = 0;
    Connection beforeLayout;
};

}  // namespace Engine
