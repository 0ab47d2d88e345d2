#pragma once

#include <string>

#include "engine/canvas/canvas_system.h"
#include "engine/platform/input.h"
#include "support/engine_test.h"

namespace Testing {

/// A fresh application with a 540x960 screen, and fingers to press it with.
class CanvasTest : public EngineTest {
protected:
    CanvasTest();

    /// An overlay canvas with an event system and a raycaster; the YAML gives its children.
    Engine::SceneObject& BuildCanvas(const std::string& children, float scale = 1);

    /// One frame in which finger 0 is at that point in that phase.
    void Finger(Engine::Vector2 position, Engine::TouchPhase phase, int finger = 0);
    /// Down and up on a point, in two frames.
    void Tap(Engine::Vector2 position);
    /// Down at one point, moving in steps to another, and up there.
    void Drag(Engine::Vector2 from, Engine::Vector2 to, int steps = 6);
    /// The screen point at the centre of an object's rectangle.
    static Engine::Vector2 CentreOf(Engine::SceneObject& object);

    Engine::Input& input;
};

}  // namespace Testing
