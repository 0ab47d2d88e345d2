/*
 * Runs the settings rows, the privacy page, the store-review prompt and the bank of the main menu
 * panel. Settings and bank figures are read from the game manager and copied into data nodes,
 * while the review prompt keeps its refusal in the preferences. The bank is set up once by
 * SetupExperiment; a press on its button then opens a dialogue that collects directly or through
 * an advert. Handlers that live as long as the dialogue are in bankConnections, apart from the
 * longer-lived ones in connections.
 */
#include <filesystem>

#include "data/preferences/preference_store_helper.h"
#include "engine/core/log.h"
#include "engine/platform/uri.h"
#include "engine/platform/url_opener.h"
#include "engine/scene/application.h"
#include "engine/scene/resources.h"
#include "engine/scene/settings.h"
#include "idle/main_menu/main_menu_panel.h"
#include "template/helpers/web_view.h"

namespace Template {

using namespace Kelvane::Ui;
using Kelvane::Helper::PreferenceStoreHelper;

// Settings.

void MainMenuPanel::SetupSettings() {
    IdleTemplateGameManager& manager = GameManager();
    UiDataPanelIdleMainMenu& data = PanelData();
    if (auto* rows = data.settingSelector.Get()) {
        // The rows are flag bits set one at a time: Haptic 1, Sound 2 and Privacy 16 make 19 with
        // sound supported and 17 without it.
        rows->SetState(SettingsLayout::Haptic);
        if (manager.SupportsSound()) rows->SetState(SettingsLayout::Sound);
        rows->SetState(SettingsLayout::Privacy);
    }
    Wire(data.privacyButton, [this] { ShowPrivacyPolicy(); });
    Mark(data.soundEnabledSelector, manager.SoundEnabled());
    Mark(data.hapticEnabledSelector, manager.HapticEnabled());
}

void MainMenuPanel::ToggleSound() {
    IdleTemplateGameManager& manager = GameManager();
    manager.SetSoundEnabled(!manager.SoundEnabled());
    // The mark is read back from the manager after the change, so it shows the state the manager
    // really holds.
    Mark(PanelData().soundEnabledSelector, manager.SoundEnabled());
}

void MainMenuPanel::ToggleHaptic() {
    IdleTemplateGameManager& manager = GameManager();
    manager.SetHapticEnabled(!manager.HapticEnabled());
    Mark(PanelData().hapticEnabledSelector, manager.HapticEnabled());
}

void MainMenuPanel::ShowPrivacyPolicy() {
    // The setting holds either a full address with a scheme or the name of a page in the content.
    // When it is empty, nothing opens.
    const std::string address = App().GetSettings().Text("privacyPolicyUrl");
    if (address.empty()) return;
    std::string url = address;
    const std::optional<Uri> uri = Uri::Parse(address);
    if (!uri || uri->Scheme().empty()) {
        // A page shipped among the content, named with its extension.
        const std::size_t dot = address.rfind('.');
        // The split is at the last dot, and the dot stays with the extension: "privacy.en.html"
        // becomes "privacy.en" and ".html". A name without a dot gets an empty extension.
        const std::string name = dot == std::string::npos ? address : address.substr(0, dot);
        const std::string extension = dot == std::string::npos ? "" : address.substr(dot);
        const ResourceFile* file = App().GetResources().FindFile(name, extension);
        if (!file || file->path.empty()) {
            Log::Warning("The privacy page " + address + " is not among the content");
            return;
        }
        // A file address needs the full path, while the resource's path may be relative to the
        // working directory.
        url = "file://" + std::filesystem::absolute(file->path).string();
    }
    WebView::OpenWebView(url, "Privacy Policy", "Close", true, true, WebView::Orientation::Unspecified);
}

void MainMenuPanel::ShowGdpr() {
    SetCurrentMenuState(MenuState::None);
}

// The store-review prompt.

void MainMenuPanel::ShowReview() {
    auto* dialogue = PanelData().reviewDialogue.Get();
    // The prompt needs somewhere to send the player, so without a store address it stays closed.
    if (!dialogue || App().GetSettings().Text("storePageUrl").empty()) return;
    // A missing key reads as false, so a player who has never declined can be asked.
    if (PreferenceStoreHelper::GetBoolean(GameManagerReviewDeclinedKey, false)) return;
    dialogue->enabledSelf.SetValue(true);
}

bool MainMenuPanel::ReviewShown() const {
    const auto* dialogue = PanelData().reviewDialogue.Get();
    // An unassigned value counts as not shown, and Value is read only once Assigned has passed.
    return dialogue && dialogue->enabledSelf.Assigned() && dialogue->enabledSelf.Value();
}

void MainMenuPanel::CloseReview(bool rated, bool declined) {
    // Closing a prompt that is not shown does nothing, so a second press neither writes the
    // preference nor opens the store again. With both flags false the prompt just closes and may
    // return later.
    if (!ReviewShown()) return;
    PanelData().reviewDialogue->enabledSelf.SetValue(false);
    if (declined) PreferenceStoreHelper::SetBoolean(GameManagerReviewDeclinedKey, true);
    if (rated) App().Service<UrlOpener>().Open(App().GetSettings().Text("storePageUrl"));
}

// The bank.

void MainMenuPanel::SetupExperiment() {
    IdleTemplateGameManager& manager = GameManager();
    UiDataPanelIdleMainMenuExperiment& bank = ExperimentPanelData();
    Mark(bank.experimentSelector, manager.SupportsBank());
    if (bank.bankButton) {
        Wire(bank.bankButton, [this] { OnBankPressed(); });
        bank.bankButton->pressEnabled.SetValue(manager.BankCollectAvailable());
    }
    if (bank.bankRewardMultipier) bank.bankRewardMultipier->SetNumber(manager.BankCollectAdvertMultiplier());
    if (auto* text = bank.bankCurrencyText.Get()) {
        // Both ends are equal and the animation goes to End, so the first balance stands there
        // without counting up from zero.
        text->SetCountValues(manager.BankCurrency(), manager.BankCurrency());
        if (auto* animate = text->animateCountDataStorage.Get())
            animate->SetAnimateState(UiDataStorageNodeAnimate::State::End);
    }
    // Kept in connections rather than bankConnections, because the balance must stay current while
    // the dialogue is closed, and bankConnections is cleared at every opening.
    connections += manager.BankCurrencyHasChanged.Add(
        [this](double previous, double current) { OnBankCurrencyChanged(previous, current); });
}

void MainMenuPanel::OnBankCurrencyChanged(double /*previous*/, double current) {
    UiDataPanelIdleMainMenuExperiment& bank = ExperimentPanelData();
    if (bank.bankButton) bank.bankButton->pressEnabled.SetValue(GameManager().BankCollectAvailable());
    auto* text = bank.bankCurrencyText.Get();
    if (!text) return;
    text->SetCountValues(text->RawCurrentValue(), current);
    auto* animate = text->animateCountDataStorage.Get();
    if (!animate) return;
    // A positive balance counts on from the number shown, say from 40 to 55. An emptied bank goes
    // straight to End instead of counting down.
    if (current > 0) {
        animate->SetAnimateState(UiDataStorageNodeAnimate::State::Start);
        animate->SetAnimateState(UiDataStorageNodeAnimate::State::Forward);
    } else {
        animate->SetAnimateState(UiDataStorageNodeAnimate::State::End);
    }
}

void MainMenuPanel::OnBankPressed() {
    IdleTemplateGameManager& manager = GameManager();
    if (!manager.BankCollectAvailable()) return;
    UiDataPanelIdleMainMenuExperiment& bank = ExperimentPanelData();
    // Clears the handlers of an earlier opening, which would otherwise run beside the new ones on
    // a single press.
    bankConnections.Clear();
    SetCurrentMenuState(MenuState::BankCollect1);
    if (bank.bankCollectButton) {
        bankConnections += bank.bankCollectButton->pressedAction.Add([this] { CollectBank(); });
    }
    if (bank.bankCollectRewardedButton) {
        bankConnections += bank.bankCollectRewardedButton->pressedAction.Add([this] { CollectBankWithAdvert(); });
        // Sets the state at opening; the handler below only hears later changes.
        bank.bankCollectRewardedButton->pressEnabled.SetValue(manager.BankCollectAdvertAvailable());
    }
    bankConnections += manager.BankCollectAvailabilityHasChanged.Add([this](bool available) {
        if (auto* button = ExperimentPanelData().bankCollectRewardedButton.Get())
            button->pressEnabled.SetValue(available);
    });
}

void MainMenuPanel::CollectBank() {
    // The buttons are disconnected before collecting, so a second press while the coins play
    // cannot collect again.
    bankConnections.Clear();
    GameManager().BankCollect([this](const Change& reward) {
        reward->Release();
        UiDataPanelIdleMainMenuExperiment& bank = ExperimentPanelData();
        if (bank.bankCollectBounce) bank.bankCollectBounce->Trigger();
        // EndDialogue runs after the coins and shows waiting unlocks before it closes the menu.
        DisplayEffect(bank.bankCollectCoins.Get(), bank.bankCollectCoinsDelay.Get(), [this] { EndDialogue(); });
    });
}

void MainMenuPanel::CollectBankWithAdvert() {
    IdleTemplateGameManager& manager = GameManager();
    // The menu closes first on both paths: the advert plays without the dialogue, and a bank that
    // can no longer be collected leaves none open.
    SetCurrentMenuState(MenuState::None);
    if (!manager.BankCollectAvailable()) return;
    manager.BankCollectAdvert([this](bool success, const Change& reward) {
        UiDataPanelIdleMainMenuExperiment& bank = ExperimentPanelData();
        // After a failed advert, or with no button to press, the reward is released at once. The
        // menu is already closed, so no second dialogue appears.
        if (!success || !bank.bankCollectButton) {
            reward->Release();
            if (bank.bankCollectBounce) bank.bankCollectBounce->Trigger();
            return;
        }
        // The handler and the amount are in place before BankCollect2 is shown. The reward is
        // captured by copy because it must last until the press.
        Once(bank.bankCollectButton->pressedAction, [this, reward] {
            UiDataPanelIdleMainMenuExperiment& menu = ExperimentPanelData();
            DisplayEffect(menu.bankCollectCoins.Get(), menu.bankCollectCoinsDelay.Get(),
                          [this] { SetCurrentMenuState(MenuState::None); });
            reward->Release();
            if (menu.bankCollectBounce) menu.bankCollectBounce->Trigger();
        });
        if (bank.bankRewardedCurrencyText) bank.bankRewardedCurrencyText->SetNumber(reward->Amount());
        SetCurrentMenuState(MenuState::BankCollect2);
    });
}

}  // namespace Template
