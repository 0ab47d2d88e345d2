#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/colour.h"
#include "engine/scene/component.h"
#include "engine/scene/data_asset.h"
#include "foundation/engine_names.h"
#include "idle/idle_identifiers.h"

namespace Engine {
class Image;
class Sprite;
class Text;
}  // namespace Engine

namespace Game {

class IdleGameManager;

/// Fades the menus' top-panel images to a theme's colour and back. Each fade starts from the first image's colour
/// and runs on real time; a new fade does not stop one still running.
class TopPanelColourChanger final : public Component {
public:
    static void Describe(TypeBuilder<TopPanelColourChanger>& type);

    void OnWake() override;

    /// Over 0.4 seconds.
    void ChangeColour(Colour colour);
    /// Back to `defaultColour`, over 0.2 seconds.
    void ResetColour();

    std::vector<Ref<Image>> images;
    Colour defaultColour = Colour::White();

private:
    void Fade(Colour target, float speed);
    Routine LerpColor(Colour start, Colour target, float speed);
};

/// Icons and colours, looked up by soldier-class id, area or upgrade kind.
class ThemeCollection final : public DataAsset {
public:
    struct Theme {
        static void Describe(TypeBuilder<Theme>& type);

        std::string id;
        IdleUpgrade upgradeId = IdleUpgrade::InputRate;
        AreaId areaId = AreaId::Area_Null;
        std::shared_ptr<Sprite> themeIcon;
        Colour primaryColour = Colour::White();
        Colour secondaryColour = Colour::White();
    };

    static void Describe(TypeBuilder<ThemeCollection>& type);

    /// The first theme that matches, else the first theme; `InvalidOperationError` for an empty collection.
    const Theme& GetTheme(std::string_view id) const;
    const Theme& GetTheme(AreaId area) const;
    const Theme& GetTheme(IdleUpgrade upgrade) const;

    std::vector<Theme> themes;

private:
    template <class Match>
    const Theme& Find(Match match) const;
};

/// A label naming one area that a soldier class trains at.
class Area final : public Component {
public:
    static void Describe(TypeBuilder<Area>& type);
    Ref<Text> label;
};

/// The labels of the areas a soldier class trains at, made from `areaPrefab` as needed and hidden when not.
class AreasPanel final : public Component {
public:
    static void Describe(TypeBuilder<AreasPanel>& type);
    void SetLocations(IdleGameManager& manager, const std::string& classId);
    const std::vector<Area*>& Areas() const { return areas; }

    Ref<Area> areaPrefab;

private:
    std::vector<Area*> areas;
};

/// The store's look: nothing reads it yet.
class GameStoreAsset final : public DataAsset {
public:
    static void Describe(TypeBuilder<GameStoreAsset>& type);
    std::shared_ptr<Sprite> defaultIcon;
    Ref<SceneObject> purchaseEffectObject;
};

}  // namespace Game
