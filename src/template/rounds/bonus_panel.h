/*
 * Declares the bonus offer in two parts: a data node that refers to the panel's canvas, animation
 * and buttons, and a controller, `Rounds::BonusPanel`, that reaches them through `Nodes`. The
 * controller also keeps the owner, the two outcome callbacks and the placement between calls.
 */
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "template/rounds/template_game_manager.h"
#include "template/ui/template_ui_manager.h"
#include "ui/model/nodes/animate_node.h"
#include "ui/model/nodes/interactive_nodes.h"
#include "ui/model/nodes/plain_nodes.h"

namespace Template {

using Kelvane::Ui::UiDataStorageNodeButton;

/// The bonus offer "uiscene_bonus".
class UiDataPanelBonus final : public Kelvane::Ui::UiDataStorageNodePanel {
public:
    static void Describe(TypeBuilder<UiDataPanelBonus>& type);

    Ref<Kelvane::Ui::UiDataStorageNodeCanvas> rootCanvas;
    Ref<Kelvane::Ui::UiDataStorageNodeAnimate> bonusAnimate;
    Ref<UiDataStorageNodeButton> closeButton, proceedButton;
};

namespace Rounds {

class BonusPanel final : public TemplateUiManager::Panel {
public:
    using Panel::Panel;

    static constexpr std::string_view SceneName = "uiscene_bonus";

    void Setup(bool recycled, TemplateGameManager* owner) override;
    // Deliberately empty: being closed by the interface manager runs neither callback from here
    // and leaves the members as they are.
    void OnClose(bool /*recycle*/) override {}
    void Show(std::function<void()> success, std::function<void()> failure, std::string placement);
    bool Visible() const;

private:
    UiDataPanelBonus& Nodes() const;
    // Separate from `OnClose`: this private overload-like step carries the player's choice in
    // `proceed`, which `OnClose` does not receive.
    void Close(bool proceed);

    Ref<TemplateGameManager> owner;
    std::function<void()> successAction, failureAction;
    std::string placement;
    Connections wiring;
};

}  // namespace Rounds
}  // namespace Template
