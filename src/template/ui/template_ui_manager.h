#pragma once

#include <memory>
#include <string>

#include "data/assets/asset_manager.h"
#include "engine/core/ordered_map.h"
#include "ui/model/ui_manager.h"

namespace Template {

class TemplateDataManager;
class TemplateGameManager;

/// The application's UI manager. It translates through the template's data manager, and keeps the template's own
/// panels when they close, hidden, so that loading one again only runs its set-up and shows it. Other panels load
/// and close as in the base. It is acquired under `UiManager`, where the rest of the game looks for it.
class TemplateUiManager final : public Kelvane::Ui::UiManager {
public:
    static void Describe(TypeBuilder<TemplateUiManager>& type) { type.Base<Kelvane::Ui::UiManager>(); }

    /// What a template panel is given at set-up.
    class IPanelData {
    public:
        virtual ~IPanelData() = default;
    };

    /// A panel that is hidden, not unloaded, when closed. `Setup` runs before its loader hears of it, each time it is
    /// loaded; `recycled` tells a reopening, during which its scene is still hidden.
    class Panel : public UiManager::Panel {
    public:
        using UiManager::Panel::Panel;
        virtual void Setup(bool recycled, TemplateGameManager* gameManager) = 0;
        virtual void OnClose(bool recycle) = 0;
    };

    /// A template panel that is set up with data.
    template <class TData>
    class PanelOf : public Panel {
    public:
        using Panel::Panel;
        /// Throws `InvalidOperationError`: this panel needs its data.
        void Setup(bool, TemplateGameManager*) final { throw InvalidOperationError("This method must not be called"); }
        virtual void Setup(bool recycled, TemplateGameManager* gameManager, TData data) = 0;
    };

    /// The translator of every UI text from now on.
    void SetDataMananger(TemplateDataManager& dataManager);

    /// Loads the panel, or shows the one kept under that name. Throws `InvalidOperationError` when the name is open as
    /// another class of panel, and loads nothing. A load under `parentHandle` is one that the scene's asset phase
    /// waits for. A kept panel loads nothing: a load group under `parentHandle` completes a frame later, and only
    /// then is the panel set up, shown and reported. The handle of the load or of that group is returned;
    /// `finaliseAction` runs when it finalises.
    template <std::derived_from<Panel> T>
    std::shared_ptr<IAssetHandle> Load(std::string name, TemplateGameManager* gameManager,
                                       std::shared_ptr<IAsynchronousOperationOf<std::shared_ptr<T>>> operation,
                                       std::shared_ptr<IAssetHandle> parentHandle = nullptr,
                                       std::function<void()> finaliseAction = {}, bool persistLoadedScene = false) {
        return LoadCore<T>(std::move(name), std::move(operation), std::move(parentHandle), std::move(finaliseAction),
                           persistLoadedScene,
                           [gameManager](T& panel, bool recycled) { panel.Setup(recycled, gameManager); });
    }
    template <class T, class TData>
    requires std::derived_from<T, PanelOf<TData>> std::shared_ptr<IAssetHandle> Load(
        std::string name, TemplateGameManager* gameManager, TData data,
        std::shared_ptr<IAsynchronousOperationOf<std::shared_ptr<T>>> operation,
        std::shared_ptr<IAssetHandle> parentHandle = nullptr, std::function<void()> finaliseAction = {},
        bool persistLoadedScene = false) {
        return LoadCore<T>(std::move(name), std::move(operation), std::move(parentHandle), std::move(finaliseAction),
                           persistLoadedScene, [gameManager, data = std::move(data)](T& panel, bool recycled) {
                               panel.Setup(recycled, gameManager, data);
                           });
    }

    /// Hides a template panel and keeps it; closes any other as the base does.
    void Close(UiManager::Panel& panel) override;

private:
    template <class T>
    std::shared_ptr<IAssetHandle> LoadCore(std::string name,
                                           std::shared_ptr<IAsynchronousOperationOf<std::shared_ptr<T>>> operation,
                                           std::shared_ptr<IAssetHandle> parentHandle,
                                           std::function<void()> finaliseAction, bool persistLoadedScene,
                                           std::function<void(T&, bool)> setup) {
        if (std::shared_ptr<Panel> kept = KeptPanel(name, typeid(T))) {
            auto typed = std::static_pointer_cast<T>(kept);
            const Ref<TemplateUiManager> self = this;
            auto shown = std::make_shared<DefaultAsynchronousOperation>(
                [self, name, typed, setup, operation] {
                    // A panel unloaded before the group completes is not set up again, and its loader hears so.
                    if (!self || !self->IsOpen(name) || &self->GetPanelByName(name) != typed.get()) {
                        if (operation) operation->OnCancel();
                        return;
                    }
                    const std::shared_ptr<T>& panel = typed;
                    setup(*panel, true);
                    panel->SceneSetActive(true);
                    if (operation) operation->OnComplete(panel);
                },
                operation);
            return Require(GetAssetManager())
                .CreateAssetLoadGroup(std::move(shown), std::move(parentHandle), std::move(finaliseAction),
                                      persistLoadedScene);
        }
        const Ref<TemplateUiManager> self = this;
        auto loaded = std::make_shared<DefaultAsynchronousOperationOf<std::shared_ptr<T>>>(
            [self, name, setup, operation](std::shared_ptr<T> panel) {
                if (TemplateUiManager* manager = self.Get()) manager->keptPanels.Set(name, panel);
                setup(*panel, false);
                if (operation) operation->OnComplete(panel);
            },
            operation);
        return UiManager::Load<T>(std::move(name), loaded, persistLoadedScene, std::move(parentHandle),
                                  std::move(finaliseAction));
    }
    /// The template panel kept under the name, checked to be a `type`; null when none is open there.
    std::shared_ptr<Panel> KeptPanel(const std::string& name, const std::type_info& type);

    OrderedMap<std::string, std::shared_ptr<Panel>> keptPanels;
};

}  // namespace Template
