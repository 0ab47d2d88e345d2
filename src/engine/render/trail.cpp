/*
 * Keeps a timed list of the places the object has been, oldest first, for the renderer to draw.
 * Late frames add to the back and expire from the front, while enabling and disabling tell the
 * renderer when the trail comes and goes.
 */
#include "engine/render/trail.h"

#include "engine/render/renderer.h"

namespace Engine {

void Trail::Describe(TypeBuilder<Trail>& type) {
    type.Base<Component>()
        .Field("seconds", &Trail::seconds)
        .Field("width", &Trail::width)
        .Field("minimumDistance", &Trail::minimumDistance)
        .Field("startColour", &Trail::startColour)
        .Field("endColour", &Trail::endColour)
        .Method("Clear", &Trail::Clear);
}

void Trail::EngineLateFrame() {
    const double now = Time().GameTime();
    const Vector3 here = GetObject().Position();
    if (points.empty() || glm::distance(points.back().position, here) >= minimumDistance) {
        points.push_back({here, now});
    } else {
        // Only the time moves on, so slow steps still add up to the minimum distance.
        points.back().time = now;
    }
    while (points.size() > 1 && now - points.front().time > seconds) points.pop_front();
}

void Trail::OnEnabled() {
    App().Service<Renderer>().Add(*this);
}

void Trail::OnDisabled() {
    points.clear();
    if (Renderer* renderer = App().FindService<Renderer>()) renderer->Remove(*this);
}

}  // namespace Engine
