/*
 * Declares the nodes of the tips scene and the panel that steps through a list of tips on them.
 * The panel's state is an optional list, an index into it and an enabled flag, and the panel
 * reaches its nodes through Nodes. Until a list is set there is no tip to show, and Count gives 0.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "template/rounds/template_game_manager.h"
#include "template/ui/template_ui_manager.h"
#include "ui/model/nodes/group_nodes.h"
#include "ui/model/nodes/interactive_nodes.h"
#include "ui/model/nodes/number_nodes.h"
#include "ui/model/nodes/plain_nodes.h"
#include "ui/model/nodes/selector_nodes.h"
#include "ui/model/nodes/text_nodes.h"

namespace Template {

using Kelvane::Ui::UiDataStorageNodeButton;
using Kelvane::Ui::UiDataStorageNodeNumberText;
using Kelvane::Ui::UiDataStorageNodeSelectorToggle;
using Kelvane::Ui::UiDataStorageNodeText;

/// The tips "uiscene_tips": one tip at a time, a tap anywhere for the next.
class UiDataPanelTips final : public Kelvane::Ui::UiDataStorageNodePanel {
public:
    static void Describe(TypeBuilder<UiDataPanelTips>& type);

    Ref<Kelvane::Ui::UiDataStorageNodeCanvas> rootCanvas;
    Ref<Kelvane::Ui::UiDataStorageNodeCanvasGroup> rootCanvasGroup;
    Ref<UiDataStorageNodeButton> tapButton;
    Ref<UiDataStorageNodeText> titleText, bodyText;
    Ref<UiDataStorageNodeSelectorToggle> titleSelector, pageSelector;
    Ref<UiDataStorageNodeNumberText> pageNumber, pageCount;
};

namespace Rounds {

class TipsPanel final : public TemplateUiManager::Panel {
public:
    using Panel::Panel;

    static constexpr std::string_view SceneName = "uiscene_tips";

    /// Both are localisation keys.
    struct Tip {
        Tip(std::string title, std::string body) : Title(std::move(title)), Body(std::move(body)) {}
        std::string Title, Body;
    };

    void Setup(bool recycled, TemplateGameManager* owner) override;
    // Closing changes nothing here, so the list, the index and the enabled flag keep their values
    // on a panel that is used again.
    void OnClose(bool /*recycle*/) override {}
    /// Throws `ArgumentError` for an empty list.
    void SetTipList(std::vector<Tip> tips);
    void ClearTipList();
    int Count() const { return list ? static_cast<int>(list->size()) : 0; }
    // This is 0 before a list is set as well as on the first tip; Count tells the two apart.
    int Index() const { return tipIndex; }
    /// Throws `OutOfRangeError` outside the list.
    void SetIndex(int value);
    void SetEnabled(bool value);
    bool Enabled() const { return enabled; }

private:
    UiDataPanelTips& Nodes() const;

    std::optional<std::vector<Tip>> list;
    int tipIndex = 0;
    bool enabled = false;
    // Members are destroyed in reverse order, so the connections go before the list, index and
    // flag declared above them.
    Connections wiring;
};

}  // namespace Rounds
}  // namespace Template
