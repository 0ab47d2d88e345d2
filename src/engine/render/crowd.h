#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace Engine {

/// Fills the campus with walkers: `count` copies of the `person` template, each on one of the `paths` in turn, offset
/// sideways by up to `spread` and dressed from the palettes. Those on one path share a pace picked from `speed` and
/// are spread evenly along it. The template's root needs a `Walker`.
class Crowd final : public Component {
public:
    struct Path {
        static void Describe(TypeBuilder<Path>& type);
        std::vector<Vector3> points;
    };
    /// The pieces, by path below the person, that wear one colour picked from `colours`.
    struct Palette {
        static void Describe(TypeBuilder<Palette>& type);
        std::vector<std::string> pieces;
        std::vector<Colour> colours;
    };

    static void Describe(TypeBuilder<Crowd>& type);

    void OnWake() override;

    Ref<SceneObject> person;
    int count = 100;
    std::vector<Path> paths;
    float spread = 0.8f;
    Vector2 speed{0.9f, 1.6f};
    std::vector<Palette> palettes;

private:
    std::vector<std::vector<std::shared_ptr<Material>>> materials;
};

}  // namespace Engine
