#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/routine.h"
#include "template/rounds/menu_selector.h"
#include "template/rounds/template_game_manager.h"
#include "template/ui/template_ui_manager.h"
#include "ui/model/nodes/interactive_nodes.h"
#include "ui/model/nodes/number_nodes.h"
#include "ui/model/nodes/selector_nodes.h"
#include "ui/model/nodes/text_nodes.h"

namespace Template {

using Kelvane::Ui::UiDataStorageNodeButton;
using Kelvane::Ui::UiDataStorageNodeNumberText;
using Kelvane::Ui::UiDataStorageNodeSelectorToggle;
using Kelvane::Ui::UiDataStorageNodeText;

/// Which layout the continue offer takes.
class UiDataStorageNodeSelectorContinueLayout final
    : public Kelvane::Ui::UiDataStorageNodeSelectorEnumeration<ContinueLayout> {};
/// The continue offer's buttons, as flags: "Skip|Share" shows those two.
class UiDataStorageNodeSelectorContinueState final
    : public Kelvane::Ui::UiDataStorageNodeSelectorBitmaskEnumeration<TemplateGameManager::ContinueButton> {};

/// The continue offer "uiscene_continue", also the blocker before an interstitial. Its state selector holds the
/// buttons on offer as `ContinueButton` flags.
class UiDataPanelContinue final : public Kelvane::Ui::UiDataStorageNodePanel {
public:
    static void Describe(TypeBuilder<UiDataPanelContinue>& type);

    Ref<UiDataStorageNodeSelectorContinueState> continueState;
    Ref<UiDataStorageNodeButton> skipButton, continueButton, shareButton;
    Ref<UiDataStorageNodeText> noThanksText;
    Ref<UiDataStorageNodeButton> noThanksButton;
    Ref<UiDataStorageNodeSelectorMenu> menuSelector;
    Ref<UiDataStorageNodeNumberText> score, highScore;
    Ref<UiDataStorageNodeSelectorToggle> scoreSelector;
    Ref<UiDataStorageNodeSelectorContinueLayout> layoutSelector;
    Ref<UiDataStorageNodeSelectorToggle> noThanksSelector;
    Ref<UiDataStorageNodeNumberText> countdownText;
    Ref<Kelvane::Ui::UiDataStorageNodeProgress> countdownProgress;
};

namespace Rounds {

/// What the continue offer shows and does: its variant, its buttons (`ContinueButton` flags) and their actions, and
/// the decline button's text, empty for the panel's own.
struct ContinuePanelData final : TemplateUiManager::IPanelData {
    ContinuePanelData(TemplateGameManager::MenuState state, int buttonsState, std::function<void()> onContinue,
                      std::function<void(TemplateGameManager::SkipType)> onSkip, std::function<void()> onBypass,
                      std::string bypassText)
        : State(state),
          ButtonsState(buttonsState),
          Continue(std::move(onContinue)),
          Skip(std::move(onSkip)),
          Bypass(std::move(onBypass)),
          BypassText(std::move(bypassText)) {}

    TemplateGameManager::MenuState State;
    int ButtonsState;
    std::function<void()> Continue;
    std::function<void(TemplateGameManager::SkipType)> Skip;
    std::function<void()> Bypass;
    std::string BypassText;
};

/// The continue offer, with its optional countdown that declines by itself and its delay before the decline shows.
class ContinuePanel final : public TemplateUiManager::PanelOf<ContinuePanelData> {
public:
    using PanelOf::PanelOf;
    using Data = ContinuePanelData;

    static constexpr std::string_view SceneName = "uiscene_continue";

    void Setup(bool recycled, TemplateGameManager* owner, Data data) override;
    void OnClose(bool recycle) override;
    void Continue();
    void Skip();
    void Bypass();
    void Share();

private:
    UiDataPanelContinue& Nodes() const;
    Routine Countdown(float duration);
    Routine EnableReject(float delay);

    std::optional<Data> ContinueData;
    Ref<TemplateGameManager> gameManager;
    Connections buttons;
    RoutineHandle countdown, reject;
};

}  // namespace Rounds
}  // namespace Template
