#pragma once

#include "engine/scene/component.h"

namespace Engine {

/// Clips every graphic below it to its rectangle, on the screen and for rays. Masks inside masks clip to the overlap.
class RectMask : public Component {
public:
    static void Describe(TypeBuilder<RectMask>& type);

    void OnEnabled() override;
    void OnDisabled() override;
};

/// A rectangular mask shaped by the graphic on its object, which it may hide while still clipping by it.
class Mask final : public RectMask {
public:
    static void Describe(TypeBuilder<Mask>& type);

    bool ShowGraphic() const { return showGraphic; }
    void SetShowGraphic(bool value);

private:
    bool showGraphic = true;
};

}  // namespace Engine
