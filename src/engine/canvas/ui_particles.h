#pragma once

#include <memory>
#include <vector>

#include "engine/canvas/graphic.h"

namespace Engine {

class Sprite;

/// Small sprites thrown from the centre of its rectangle: a burst of coins, sparkles. They fly at a speed within
/// `spread` degrees of `angle` (90 is up), fall with `gravity`, and shrink and fade into `endColour` over their life.
/// Units are the canvas's; it draws nothing, and rebuilds nothing, once all are gone.
class UiParticles final : public Graphic {
public:
    static void Describe(TypeBuilder<UiParticles>& type);

    void Emit(int count);
    int AliveCount() const { return static_cast<int>(particles.size()); }

    const Texture* MainTexture() const override;

    void OnEnabled() override;
    void OnDisabled() override;
    void EngineFrame() override;

    std::shared_ptr<Sprite> sprite;
    /// Particles a second, besides bursts.
    float rate = 0;
    /// Emitted each time it is enabled.
    int burst = 0;
    float lifetime = 1;
    float minimumSpeed = 200, maximumSpeed = 400;
    float angle = 90, spread = 60;
    Vector2 gravity{0, -900};
    float startSize = 32, endSize = 8;
    Colour endColour{1, 1, 1, 0};

protected:
    void PopulateMesh(UiMesh& mesh) override;

private:
    struct Particle {
        Vector2 position, velocity;
        float age;
    };
    std::vector<Particle> particles;
    float owed = 0;
};

}  // namespace Engine
