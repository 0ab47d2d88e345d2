#include "engine/navigation/nav_agent.h"

#include "engine/navigation/navigation.h"

namespace Engine {

namespace {

// How far from the surface an agent or a destination may be and still be put on it.
constexpr Vector3 nearReach{1, 2, 1};
constexpr Vector3 farReach{25, 25, 25};
// A destination asked for this close to the surface's own point is where the agent comes to rest.
constexpr float settleReach = 0.05f;
// The slowest an agent walks while it brakes, so that it always arrives.
constexpr float minimumSpeed = 0.2f;
// Objects moved less than this from where the agent put them count as not moved.
constexpr float moveTolerance = 1e-3f;

Vector3 Flat(Vector3 vector) {
    return {vector.x, 0, vector.z};
}

}  // namespace

void NavAgent::Describe(TypeBuilder<NavAgent>& type) {
    type.Base<Component>()
        .Field("speed", &NavAgent::speed)
        .Field("acceleration", &NavAgent::acceleration)
        .Field("angularSpeed", &NavAgent::angularSpeed)
        .Field("radius", &NavAgent::radius)
        .Field("avoidance", &NavAgent::avoidance)
        .Field("updatePosition", &NavAgent::updatePosition)
        .Field("updateRotation", &NavAgent::updateRotation)
        .Field("stopped", &NavAgent::stopped);
}

bool NavAgent::SetDestination(Vector3 destination) {
    Follow();
    ResetPath();
    target = destination;
    const NavMesh* mesh = App().Service<Navigation>().Mesh();
    NavRoute route;
    if (!mesh) {
        route.corners = {position, destination};
        route.complete = true;
    } else {
        auto start = mesh->Nearest(position, nearReach);
        if (!start) start = mesh->Nearest(position, farReach);
        auto end = mesh->Nearest(destination, nearReach);
        if (!end) end = mesh->Nearest(destination, farReach);
        if (!start || !end) return false;
        polygon = start->polygon;
        route = mesh->FindRoute(*start, *end);
        if (route.corners.empty()) return false;
    }

    corners = std::move(route.corners);
    // The route starts where the surface is nearest the agent: the agent walks there first unless it stands on it.
    if (glm::distance(corners.front(), position) < moveTolerance) corners.erase(corners.begin());
    if (route.complete && !corners.empty() && glm::length(Flat(corners.back() - destination)) <= settleReach &&
        std::abs(corners.back().y - destination.y) < 0.5f) {
        corners.back() = destination;
    }
    status = route.complete ? NavPathStatus::Complete : NavPathStatus::Partial;
    lengthAfter.assign(corners.size(), 0);
    for (std::size_t i = corners.size(); i-- > 1;) {
        lengthAfter[i - 1] = lengthAfter[i] + glm::distance(corners[i - 1], corners[i]);
    }
    next = 0;
    if (corners.empty()) Arrive();
    return true;
}

Vector3 NavAgent::Destination() const {
    return corners.empty() ? position : corners.back();
}

float NavAgent::RemainingDistance() const {
    if (corners.empty()) return 0;
    return glm::distance(position, corners[next]) + lengthAfter[next];
}

void NavAgent::ResetPath() {
    corners.clear();
    lengthAfter.clear();
    next = 0;
    status = NavPathStatus::Complete;
}

void NavAgent::Warp(Vector3 at) {
    ResetPath();
    position = at;
    velocity = Vector3(0);
    currentSpeed = 0;
    if (updatePosition) GetObject().SetPosition(at);
    placed = GetObject().Position();
}

void NavAgent::SetStopped(bool value) {
    stopped = value;
    if (!value) return;
    velocity = Vector3(0);
    currentSpeed = 0;
}

void NavAgent::OnEnabled() {
    Seat(GetObject().Position());
    heading = Normalised(Flat(GetObject().Forward()));
    if (heading == Vector3(0)) heading = Axis::forward;
    App().Service<Navigation>().Add(*this);
}

void NavAgent::OnDisabled() {
    ResetPath();
    velocity = Vector3(0);
    if (Navigation* navigation = App().FindService<Navigation>()) navigation->Remove(*this);
}

void NavAgent::Follow() {
    const Vector3 now = GetObject().Position();
    if (glm::distance(now, placed) > moveTolerance) Seat(now);
}

void NavAgent::Seat(Vector3 at) {
    ResetPath();
    position = at;
    placed = at;
    velocity = Vector3(0);
    currentSpeed = 0;
}

void NavAgent::Arrive() {
    if (!corners.empty()) position = corners.back();
    ResetPath();
    velocity = Vector3(0);
    currentSpeed = 0;
}

void NavAgent::Walk(float deltaTime, Vector3 drift) {
    if (corners.empty() || stopped || deltaTime <= 0) {
        velocity = Vector3(0);
        return;
    }
    const Vector3 before = position;

    // Rounds a corner by heading for the one after it a little before reaching it.
    while (next + 1 < corners.size() && glm::length(Flat(corners[next] - position)) < radius) ++next;
    const Vector3 toward = Normalised(Flat(corners[next] - position));
    if (toward != Vector3(0)) {
        const Quaternion turn = RotateTowards(LookRotation(heading), LookRotation(toward), angularSpeed * deltaTime);
        heading = Normalised(Flat(turn * Axis::forward));
    }

    const float braking = std::sqrt(2 * acceleration * RemainingDistance());
    currentSpeed = std::min({currentSpeed + acceleration * deltaTime, speed, std::max(braking, minimumSpeed)});
    // It slows while it turns, but never to a halt, and keeps to its path whichever way it faces.
    const float facing = toward == Vector3(0) ? 1 : Clamp01(glm::dot(heading, toward));
    float step = currentSpeed * (0.3f + 0.7f * facing) * deltaTime;
    while (step > 0) {
        const Vector3 offset = corners[next] - position;
        const float length = glm::length(offset);
        if (length > step) {
            position += offset * (step / length);
            break;
        }
        position = corners[next];
        step -= length;
        if (next + 1 == corners.size()) {
            Arrive();
            return;
        }
        ++next;
    }

    if (drift != Vector3(0)) {
        const Vector3 pushed = position + drift * deltaTime;
        const NavMesh* mesh = App().Service<Navigation>().Mesh();
        if (!mesh) {
            position = pushed;
        } else if (auto from = mesh->Nearest(position, Vector3(radius, 1, radius))) {
            position = mesh->MoveAlong(*from, pushed).position;
        }
    }
    velocity = (position - before) / deltaTime;
}

void NavAgent::Place() {
    SceneObject& object = GetObject();
    if (updatePosition && position != placed) object.SetPosition(position);
    if (updateRotation && glm::length(Flat(velocity)) > 1e-3f) object.SetRotation(LookRotation(heading));
    placed = object.Position();
}

}  // namespace Engine
