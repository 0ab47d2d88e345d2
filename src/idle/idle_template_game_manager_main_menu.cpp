#include "data/files/cache_manager.h"
#include "framework/hierarchy/initialiser.h"
#include "idle/idle_template_cross_promotion_manager.h"
#include "idle/idle_template_game_manager.h"
#include "idle/main_menu/main_menu_panel.h"
#include "template/data/template_data_manager.h"

namespace Template {

void IdleTemplateGameManager::SetCrossPromotionManager(IdleTemplateCrossPromotionManager* manager) {
    crossPromotionConnections.Clear();
    crossPromotion = manager;
    if (!manager) return;
    manager->Bind(*this);
    crossPromotionConnections +=
        manager->CrossPromotionIsAvailable.Add([this](const Template::CrossPromotionManager::VideoPointer& video) {
            if (!mainMenuPanel || !mainMenuPanel->IsSetUp() || !video) return;
            const Kelvane::Cache::CacheUrl cached(video->Url, "CrossPromotion", std::to_string(video->CreativeId));
            mainMenuPanel->ShowCrossPromotion(cached.Url(), video->LinkUrl, video->ImpressionAction,
                                              video->ClickedAction);
        });
    crossPromotionConnections +=
        manager->CrossPromotionHasFinished.Add([this](const Template::CrossPromotionManager::VideoPointer&) {
            if (mainMenuPanel && mainMenuPanel->IsSetUp()) mainMenuPanel->HideCrossPromotion();
        });
}

void IdleTemplateGameManager::OnLoadSceneAssets(std::shared_ptr<IAssetHandle> parentHandle) {
    // The framework's step only: this manager loads the busy overlay itself, before its main menu.
    Manager::OnLoadSceneAssets(parentHandle);
    LoadBusy(parentHandle);
    LoadMainMenu(std::move(parentHandle));
}

namespace {

/// Opens the main menu once the game's translations have arrived, since each of its texts is translated once, at
/// its first showing.
Routine OpenWhenTranslatable(Ref<TemplateDataManager> data, Ref<Kelvane::Ui::UiManager> ui,
                             std::function<void(Kelvane::Ui::UiManager&)> open) {
    while (data && ui && !data->GetLocalisationDataStorage()) co_await NextFrame();
    if (ui) open(*ui);
}

}  // namespace

void IdleTemplateGameManager::LoadMainMenu(std::shared_ptr<IAssetHandle> /*parentHandle*/) {
    Hierarchy::Initialiser* initialiser = GetInitialiser();
    auto* ui = initialiser ? initialiser->TryGetManager<Kelvane::Ui::UiManager>() : nullptr;
    if (!ui) return;
    mainMenuLoading = true;
    if (auto* data = initialiser->TryGetManager<TemplateDataManager>(); data && !data->GetLocalisationDataStorage()) {
        StartRoutine(
            OpenWhenTranslatable(data, ui, [this](Kelvane::Ui::UiManager& manager) { OpenMainMenu(manager); }));
        return;
    }
    OpenMainMenu(*ui);
}

void IdleTemplateGameManager::OpenMainMenu(Kelvane::Ui::UiManager& ui) {
    Ref<IdleTemplateGameManager> self(this);
    auto operation = std::make_shared<DefaultAsynchronousOperationOf<std::shared_ptr<MainMenuPanel>>>(
        [self](std::shared_ptr<MainMenuPanel> panel) {
            if (!self) return;
            if (panel) {
                self->mainMenuPanel = panel;
                panel->Setup(*self);
            }
            self->MainMenuSettled();
        });
    // Without a main menu the time away is still paid, as it would have been.
    operation->failedAction.Add([self](const std::shared_ptr<IError>& error) {
        if (error) error->Log();
        if (self) self->MainMenuSettled();
    });
    operation->exceptionAction.Add([self](const std::exception_ptr&) {
        if (self) self->MainMenuSettled();
    });
    operation->cancelAction.Add([self] {
        if (self) self->MainMenuSettled();
    });
    ui.Load<MainMenuPanel>(std::string(MainMenuPanel::SceneName), operation);
}

void IdleTemplateGameManager::MainMenuSettled() {
    mainMenuLoading = false;
    // The time away is paid now that its dialogue is there to show it.
    if (std::exchange(onlineWaitsForMainMenu, false)) Online();
}

}  // namespace Template
