/*
 * Takes a snapshot of the texts and reachable controls on the screen, which can then be searched
 * by name or written as JSON. Take scans the live components and copies what it needs, so later
 * changes do not show in a listing. The engine's rectangles are measured from the bottom left and
 * the listing's from the top left: OnScreen flips each one, and Take flips it back for the touch
 * test in Reaches.
 */
#include "playtest/ui_listing.h"

#include <nlohmann/json.hpp>

#include "engine/canvas/event_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/selectable.h"
#include "engine/canvas/text.h"
#include "engine/scene/scenes.h"

namespace Playtest {

using namespace Engine;

namespace {

/// The screen's rectangle of that object, from the top left; none when it has no rectangle, covers no area (scaled
/// away, say) or is off the screen.
std::optional<Rect> OnScreen(const SceneObject& object, Vector2 screenSize) {
    const auto* rect = object.GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    const Rect bottomUp = rect->ScreenRect();
    // Phrased as a negation so that a size that is not a number is rejected too.
    if (!(bottomUp.width > 0 && bottomUp.height > 0)) return std::nullopt;
    if (!bottomUp.Overlaps({0, 0, screenSize.x, screenSize.y})) return std::nullopt;
    // On a screen 1000 high, a rectangle at 100 from the bottom and 50 high starts 850 from the
    // top.
    return Rect{bottomUp.x, screenSize.y - bottomUp.y - bottomUp.height, bottomUp.width, bottomUp.height};
}

/// Whether a touch at the centre of what is visible of the rectangle would land on the object or inside it.
bool Reaches(const SceneObject& object, const Rect& bottomUp, Vector2 screenSize) {
    EventSystem* system = EventSystem::Current();
    // With no event system no control is listed, though texts still are.
    if (!system) return false;
    // Clipped first, since the full centre may be off the screen: from -60 to 40 it is -10, but
    // the visible part's centre is 20.
    const Rect visible = Rect::FromCorners(glm::max(bottomUp.Min(), Vector2(0)), glm::min(bottomUp.Max(), screenSize));
    PointerEventData data;
    data.eventSystem = system;
    data.position = visible.Centre();
    std::vector<RaycastResult> hits;
    system->RaycastAll(data, hits);
    // Only the first hit counts, so a control covered there by an unrelated object is left out. A
    // hit on a child, such as a button's label, counts for the button.
    if (hits.empty() || !hits.front().object) return false;
    const SceneObject& hit = *hits.front().object;
    return &hit == &object || hit.IsChildOf(object);
}

nlohmann::ordered_json RectJson(const Rect& rect) {
    const auto rounded = [](float value) { return std::round(value * 10) / 10; };
    return {rounded(rect.x), rounded(rect.y), rounded(rect.width), rounded(rect.height)};
}

}  // namespace

UiListing UiListing::Take(Vector2 screenSize) {
    UiListing listing;
    for (Engine::Text* text : FindComponents<Engine::Text>()) {
        if (!text->IsActiveAndEnabled() || text->GetText().empty() || text->Depth() < 0) continue;
        if (auto rect = OnScreen(text->GetObject(), screenSize)) listing.texts.push_back({text->GetText(), *rect});
    }
    for (Selectable* control : FindComponents<Selectable>()) {
        const SceneObject& object = control->GetObject();
        if (!control->IsActiveAndEnabled()) continue;
        const std::optional<Rect> rect = OnScreen(object, screenSize);
        if (!rect) continue;
        const Rect bottomUp{rect->x, screenSize.y - rect->y - rect->height, rect->width, rect->height};
        if (Reaches(object, bottomUp, screenSize)) {
            listing.buttons.push_back({object.Path(), *rect, control->IsInteractable()});
        }
    }
    return listing;
}

// The pointer refers into this listing and must not outlive it. A button that is not enabled can
// be returned too.
const UiListing::Button* UiListing::FindButton(std::string_view name) const {
    for (const Button& button : buttons) {
        const std::string_view path = button.name;
        // "Menu/Close" matches "Close", but "Menu/AutoClose" does not. The size test comes first
        // to keep the index of the slash from wrapping below zero.
        if (path == name ||
            (path.size() > name.size() && path.ends_with(name) && path[path.size() - name.size() - 1] == '/')) {
            return &button;
        }
    }
    return nullptr;
}

std::string UiListing::Json() const {
    nlohmann::ordered_json json;
    // Set up front so that an empty list is written as [] and not left out.
    json["texts"] = nlohmann::ordered_json::array();
    for (const Text& text : texts) json["texts"].push_back({{"text", text.text}, {"rect", RectJson(text.rect)}});
    json["buttons"] = nlohmann::ordered_json::array();
    for (const Button& button : buttons) {
        json["buttons"].push_back(
            {{"name", button.name}, {"rect", RectJson(button.rect)}, {"enabled", button.enabled}});
    }
    return json.dump();
}

}  // namespace Playtest
