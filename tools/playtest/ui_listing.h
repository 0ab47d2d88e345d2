#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"

namespace Playtest {

/// What the interface shows, as `ui` answers it. Rectangles are in pixels of a screenshot, from the top left.
struct UiListing {
    struct Text {
        std::string text;
        Engine::Rect rect;
    };
    struct Button {
        std::string name;  ///< The path of its object.
        Engine::Rect rect;
        bool enabled;
    };

    /// Texts drawn on the screen, and the controls that a touch at their centre would reach, in the order their
    /// objects come in the scenes.
    static UiListing Take(Engine::Vector2 screenSize);

    /// The first button whose name is `name` or ends in "/" and `name`, or null.
    const Button* FindButton(std::string_view name) const;
    std::string Json() const;

    std::vector<Text> texts;
    std::vector<Button> buttons;
};

}  // namespace Playtest
