#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "template/rounds/template_game_manager.h"
#include "template/ui/template_ui_manager.h"
#include "ui/model/nodes/group_nodes.h"
#include "ui/model/nodes/interactive_nodes.h"
#include "ui/model/nodes/media_nodes.h"
#include "ui/model/nodes/plain_nodes.h"

namespace Template {

using Kelvane::Ui::UiDataStorageNodeButton;

/// The cross-promotion panel "uiscene_crosspromotion": its alpha shows it, its screen position places it, its video
/// player plays the promoted video, and its button is the player's tap.
class UiDataPanelCrossPromotion final : public Kelvane::Ui::UiDataStorageNodePanel {
public:
    static void Describe(TypeBuilder<UiDataPanelCrossPromotion>& type);

    Ref<Kelvane::Ui::UiDataStorageNodeCanvasGroup> canvasGroup;
    Ref<Kelvane::Ui::UiDataStorageNodeScreenPosition> transform;
    Ref<Kelvane::Ui::UiDataStorageNodeVideoPlayer> videoPlayer;
    Ref<UiDataStorageNodeButton> button;
};

namespace Rounds {

/// Plays a promoted application at a place of the screen and opens its store page when tapped.
class CrossPromotionPanel final : public TemplateUiManager::Panel {
public:
    using Panel::Panel;

    static constexpr std::string_view SceneName = "uiscene_crosspromotion";

    void Setup(bool recycled, TemplateGameManager* owner) override;
    void OnClose(bool recycle) override;
    void Show(Vector2 position);
    /// Throws `ArgumentError` for an empty cache entry.
    void Show(const Kelvane::Cache::CacheUrl& video, std::string link, std::function<void()> impression,
              std::function<void()> clicked);
    /// The video is ready to play: the panel shows and the impression counts.
    void VideoReady();
    void Hide();
    bool Showing() const { return showing; }
    bool Visible() const { return visible; }

private:
    UiDataPanelCrossPromotion& Nodes() const;
    void SetVisible(bool value);
    void Pressed();

    Ref<TemplateGameManager> gameManager;
    bool showing = false, visible = false;
    std::string linkUrl;
    std::function<void()> impressionAction, clickedAction;
    Connection pressed, ready;
};

}  // namespace Rounds
}  // namespace Template
