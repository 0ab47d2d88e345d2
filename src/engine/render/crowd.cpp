/*
 * Builds its walkers once, in OnWake: first the shared materials, then a pace and a length for
 * each path, then the copies, which take the paths in turn. The materials and the paces are picked
 * through the app's Random, so the order of those calls decides who gets what. Later changes to
 * the fields do not reach walkers already made.
 */
#include "engine/render/crowd.h"

#include "engine/render/mesh_renderer.h"
#include "engine/render/walker.h"

namespace Engine {

void Crowd::Path::Describe(TypeBuilder<Path>& type) {
    type.Field("points", &Path::points).Primary("points");
}

void Crowd::Palette::Describe(TypeBuilder<Palette>& type) {
    type.Field("pieces", &Palette::pieces).Field("colours", &Palette::colours);
}

void Crowd::Describe(TypeBuilder<Crowd>& type) {
    type.Base<Component>()
        .Field("person", &Crowd::person)
        .Field("count", &Crowd::count)
        .Field("paths", &Crowd::paths)
        .Field("spread", &Crowd::spread)
        .Field("speed", &Crowd::speed)
        .Field("palettes", &Crowd::palettes);
}

void Crowd::OnWake() {
    if (!person || paths.empty()) return;
    // One material per colour, shared by all who wear it.
    materials.clear();
    for (const Palette& palette : palettes) {
        auto& shared = materials.emplace_back();
        for (const Colour& colour : palette.colours) {
            shared.push_back(MakeAsset<Material>());
            shared.back()->SetColour("colour", colour);
        }
    }
    Random& random = App().GetRandom();
    // Walkers on one path keep one pace, evenly spaced, so that none walks through another.
    std::vector<float> paces, lengths;
    for (const Path& path : paths) {
        paces.push_back(random.Range(speed.x, speed.y));
        float length = 0;
        for (std::size_t i = 0; i < path.points.size(); ++i) {
            // The modulo joins the last point back to the first, so the length is that of a closed
            // loop; a path of one point has length 0.
            length += glm::distance(path.points[i], path.points[(i + 1) % path.points.size()]);
        }
        lengths.push_back(length);
    }
    // Rounds up, so that the fullest path sets the spacing: 100 walkers on 3 paths give (100 + 2)
    // / 3 = 34 places on each.
    const int perPath = (count + static_cast<int>(paths.size()) - 1) / static_cast<int>(paths.size());
    for (int index = 0; index < count; ++index) {
        SceneObject& copy = Instantiate(*person, &GetObject());
        Walker* walker = copy.GetComponent<Walker>();
        if (!walker) throw InvalidOperationError(fmt::format("The person of {} has no Walker", GetObject().Path()));
        const std::size_t which = static_cast<std::size_t>(index) % paths.size();
        const Path& path = paths[which];
        // One offset moves the whole path along x and z without changing its shape, so the length
        // measured above still holds for this walker.
        const Vector3 lane(random.Range(-spread, spread), 0, random.Range(-spread, spread));
        walker->path.clear();
        for (const Vector3& point : path.points) walker->path.push_back(point + lane);
        walker->speed = paces[which];
        for (std::size_t p = 0; p < palettes.size(); ++p) {
            if (materials[p].empty()) continue;
            // Picked once per palette and walker, outside the loop over pieces, so that the pieces
            // of one palette match.
            const auto& pick =
                materials[p][static_cast<std::size_t>(random.Range(0, static_cast<int>(materials[p].size())))];
            for (const std::string& piece : palettes[p].pieces) {
                SceneObject* found = copy.Find(piece);
                MeshRenderer* renderer = found ? found->GetComponent<MeshRenderer>() : nullptr;
                if (!renderer) throw KeyNotFoundError(fmt::format("The person has no piece '{}' to dress", piece));
                renderer->material = pick;
            }
        }
        // Integer division gives the place along the path: with 3 paths, walker 7 is on path 1 at
        // place 2, and starts at 2/34 of the length.
        const auto place = static_cast<float>(index / static_cast<int>(paths.size()));
        walker->SetDistance(lengths[which] * place / static_cast<float>(perPath));
    }
}

}  // namespace Engine
