/*
 * Holds the looks the menus share: a fade for the top panel, a lookup of icons and colours, and a
 * row of area labels. A fade is a routine that writes one common colour to all the panel's images
 * frame by frame. The three `GetTheme` overloads differ only in the field they compare and share
 * one search with one fallback. `AreasPanel` keeps the labels it has made and shows as many as a
 * class needs.
 */
#include "game/menus/menu_themes.h"

#include <algorithm>

#include "engine/canvas/image.h"
#include "engine/canvas/sprite.h"
#include "engine/canvas/text.h"
#include "engine/core/errors.h"
#include "engine/core/maths.h"
#include "engine/scene/application.h"
#include "game/manager/idle_game_manager.h"
#include "game/menus/find_final_component.h"

namespace Game {

void TopPanelColourChanger::Describe(TypeBuilder<TopPanelColourChanger>& type) {
    type.Base<Component>()
        .Field("images", &TopPanelColourChanger::images)
        .Field("defaultColour", &TopPanelColourChanger::defaultColour);
}

void TopPanelColourChanger::OnWake() {
    RememberFinalComponent(*this);
}

void TopPanelColourChanger::ChangeColour(Colour colour) {
    Fade(colour, 2.5f);
}

void TopPanelColourChanger::ResetColour() {
    Fade(defaultColour, 5);
}

// The first image supplies the start colour, so an empty list or a null first entry means no
// change at all. Null entries further on are merely skipped.
void TopPanelColourChanger::Fade(Colour target, float speed) {
    if (images.empty() || !images.front()) return;
    const Colour start = images.front()->GetColour();
    if (!GetObject().ActiveInHierarchy()) {
        // Nothing can run a fade on a hidden panel: it shows the end at once.
        for (const Ref<Image>& image : images) {
            if (image) image->SetColour(target);
        }
        return;
    }
    StartRoutine(LerpColor(start, target, speed));
}

// `speed` is the share of the fade covered in a second, so a fade lasts 1 / `speed` seconds,
// rounded up to a whole frame. At speed 2.5 with frames of 0.125 s, `t` goes 0.3125, 0.625,
// 0.9375, 1.25, and the fourth step ends it.
Routine TopPanelColourChanger::LerpColor(Colour start, Colour target, float speed) {
    float t = 0;
    while (true) {
        t += App().Time().UnscaledDeltaTime() * speed;
        const bool done = t >= 1;
        // The last step takes the target itself, so a long frame can't carry the colour past it.
        const Colour colour = done ? target : Lerp(start, target, t);
        for (const Ref<Image>& image : images) {
            if (image) image->SetColour(colour);
        }
        // The test stands after the images are written; ending sooner would leave them short of
        // the target.
        if (done) co_return;
        co_await NextFrame{};
    }
}

void ThemeCollection::Theme::Describe(TypeBuilder<Theme>& type) {
    type.Field("id", &Theme::id)
        .Field("upgradeId", &Theme::upgradeId)
        .Field("areaId", &Theme::areaId)
        .Field("themeIcon", &Theme::themeIcon)
        .Field("primaryColour", &Theme::primaryColour)
        .Field("secondaryColour", &Theme::secondaryColour);
}

void ThemeCollection::Describe(TypeBuilder<ThemeCollection>& type) {
    type.Base<DataAsset>().Field("themes", &ThemeCollection::themes);
}

template <class Match>
const ThemeCollection::Theme& ThemeCollection::Find(Match match) const {
    // `front()` needs at least one theme, so an empty collection has to be refused before the
    // fallback below. The reference returned points into `themes` and holds only while that vector
    // is unchanged.
    if (themes.empty()) throw InvalidOperationError("The theme collection '" + Name() + "' has no theme.");
    const auto found = std::find_if(themes.begin(), themes.end(), match);
    return found == themes.end() ? themes.front() : *found;
}

const ThemeCollection::Theme& ThemeCollection::GetTheme(std::string_view id) const {
    return Find([&](const Theme& theme) { return theme.id == id; });
}

const ThemeCollection::Theme& ThemeCollection::GetTheme(AreaId area) const {
    return Find([&](const Theme& theme) { return theme.areaId == area; });
}

const ThemeCollection::Theme& ThemeCollection::GetTheme(IdleUpgrade upgrade) const {
    return Find([&](const Theme& theme) { return theme.upgradeId == upgrade; });
}

void Area::Describe(TypeBuilder<Area>& type) {
    type.Base<Component>().Field("label", &Area::label);
}

void AreasPanel::Describe(TypeBuilder<AreasPanel>& type) {
    type.Base<Component>().Field("areaPrefab", &AreasPanel::areaPrefab);
}

// Labels are reused by position and the list never shrinks. With 2 labels and 3 areas, the first
// two get new texts and a third is made; a later class with 1 area hides the last two.
void AreasPanel::SetLocations(IdleGameManager& manager, const std::string& classId) {
    const std::vector<AreaId> visited = manager.GetAreasToVisit(classId);
    for (std::size_t j = 0; j < visited.size(); ++j) {
        if (j == areas.size()) {
            // Without a prefab the areas beyond the existing labels go unshown, and the loop that
            // hides labels then has nothing to do.
            if (!areaPrefab) break;
            Area& made = Instantiate(*areaPrefab, &GetObject());
            made.GetObject().SetLocalScale(Vector3(1));
            areas.push_back(&made);
        }
        areas[j]->GetObject().SetActive(true);
        if (areas[j]->label) areas[j]->label->SetText(manager.Localise(AreaName(visited[j]), "buildings"));
    }
    for (std::size_t j = visited.size(); j < areas.size(); ++j) areas[j]->GetObject().SetActive(false);
}

void GameStoreAsset::Describe(TypeBuilder<GameStoreAsset>& type) {
    type.Base<DataAsset>()
        .Field("defaultIcon", &GameStoreAsset::defaultIcon)
        .Field("purchaseEffectObject", &GameStoreAsset::purchaseEffectObject);
}

}  // namespace Game
