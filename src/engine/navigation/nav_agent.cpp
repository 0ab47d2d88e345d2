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
// An agent pushed further than this from where it came to rest steps back, at this pace.
constexpr float restTolerance = 0.02f;
constexpr float settlePace = 0.8f;
// A stuck agent does not skip on to a corner where another's middle stands closer than this share of their two
// bodies' width: landing there, it would stand deep inside them. Further off, they only press together a little.
constexpr float takenShare = 0.75f;
// Held off its destination within this many of its radii, an agent may be touching whoever stands on it.
constexpr float touchingReach = 4;

Vector3 Flat(Vector3 vector) {
    return {vector.x, 0, vector.z};
}

// Turns a level direction towards another by at most that many degrees.
Vector3 TurnTowards(Vector3 from, Vector3 to, float maximumDegrees) {
    // Walking straight on, as agents mostly do, needs no angles.
    if (glm::dot(from, to) >= std::cos(std::min(maximumDegrees, 180.f) * degreesToRadians)) return to;
    const float cross = from.z * to.x - from.x * to.z;
    const float angle = std::atan2(cross, glm::dot(from, to));
    const float turn = Clamp(angle, -maximumDegrees * degreesToRadians, maximumDegrees * degreesToRadians);
    if (turn == angle) return to;
    const float sine = std::sin(turn), cosine = std::cos(turn);
    return {from.x * cosine + from.z * sine, 0, from.z * cosine - from.x * sine};
}

// The rotation about the vertical that faces a level direction.
Quaternion Facing(Vector3 direction) {
    // From the half-angle formulas, for a direction of unit length.
    const float cosine = Clamp(direction.z, -1, 1);
    const float sine = std::sqrt((1 - cosine) / 2);
    return {std::sqrt((1 + cosine) / 2), 0, direction.x < 0 ? -sine : sine, 0};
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
    returning = false;
    Follow();
    ResetPath();
    target = destination;
    Navigation& navigation = App().Service<Navigation>();
    const NavMesh* mesh = navigation.Mesh();
    // Routes are found into one kept for them all, so that agents sent on every frame allocate nothing.
    NavRoute& route = navigation.route;
    if (!mesh) {
        route.corners = {position, destination};
        route.complete = true;
    } else {
        auto start = mesh->Nearest(position, nearReach);
        if (!start) start = mesh->Nearest(position, farReach);
        auto end = mesh->Nearest(destination, nearReach);
        if (!end) end = mesh->Nearest(destination, farReach);
        if (!start || !end) return false;
        // An agent off the surface walks on to it before it keeps to it.
        polygon = glm::length(Flat(start->position - position)) < 0.05f ? start->polygon : 0;
        mesh->FindRoute(*start, *end, route);
        if (route.corners.empty()) return false;
    }

    // The route starts where the surface is nearest the agent: the agent walks there first unless it stands on it.
    std::vector<Vector3>& points = route.corners;
    if (glm::distance(points.front(), position) < moveTolerance) points.erase(points.begin());
    if (route.complete && !points.empty() && glm::length(Flat(points.back() - destination)) <= settleReach &&
        std::abs(points.back().y - destination.y) < 0.5f) {
        points.back() = destination;
    }
    status = route.complete ? NavPathStatus::Complete : NavPathStatus::Partial;
    corners.resize(points.size());
    for (std::size_t i = points.size(); i-- > 0;) {
        corners[i].point = points[i];
        corners[i].after = i + 1 < points.size() ? corners[i + 1].after + glm::distance(points[i], points[i + 1]) : 0;
    }
    next = 0;
    Measure();
    if (corners.empty()) Arrive();
    return true;
}

Vector3 NavAgent::Destination() const {
    return corners.empty() ? position : corners.back().point;
}

void NavAgent::Measure() {
    remaining = corners.empty() ? 0 : glm::distance(position, corners[next].point) + corners[next].after;
}

void NavAgent::ResetPath() {
    rest = position;
    closest = std::numeric_limits<float>::infinity();
    stuck = 0;
    attempts = 0;
    corners.clear();
    next = 0;
    remaining = 0;
    status = NavPathStatus::Complete;
}

void NavAgent::Warp(Vector3 at) {
    ResetPath();
    polygon = 0;
    position = at;
    velocity = Vector3(0);
    currentSpeed = 0;
    if (updatePosition) GetObject().SetPosition(at);
    placed = GetObject().Position();
    rest = position;
}

void NavAgent::SetStopped(bool value) {
    stopped = value;
    if (!value) return;
    velocity = Vector3(0);
    currentSpeed = 0;
}

void NavAgent::OnEnabled() {
    App().Service<Navigation>().RemoveObstacle(*this);
    Seat(GetObject().Position());
    heading = Normalised(Flat(GetObject().Forward()));
    if (heading == Vector3(0)) heading = Axis::forward;
    App().Service<Navigation>().Add(*this);
}

void NavAgent::OnDisabled() {
    ResetPath();
    velocity = Vector3(0);
    Navigation* navigation = App().FindService<Navigation>();
    if (!navigation) return;
    navigation->Remove(*this);
    // Switched off on an object still there, it no longer walks but its body still stands in others' way.
    if (!Enabled() && GetObject().ActiveInHierarchy()) navigation->AddObstacle(*this);
}

void NavAgent::OnDestroyed() {
    if (Navigation* navigation = App().FindService<Navigation>()) navigation->RemoveObstacle(*this);
}

void NavAgent::Follow() {
    const Vector3 now = GetObject().Position();
    if (glm::distance(now, placed) > moveTolerance) Seat(now);
}

void NavAgent::Seat(Vector3 at) {
    ResetPath();
    polygon = 0;
    position = at;
    placed = at;
    rest = at;
    velocity = Vector3(0);
    currentSpeed = 0;
}

void NavAgent::Arrive() {
    if (!corners.empty()) position = corners.back().point;
    rest = position;
    ResetPath();
    velocity = Vector3(0);
    currentSpeed = 0;
}

void NavAgent::Walk(float deltaTime, Vector3 drift, bool crowded, const NavMesh* mesh) {
    if (stopped || deltaTime <= 0) {
        velocity = Vector3(0);
        return;
    }
    if (corners.empty()) {
        Settle(deltaTime, crowded, mesh);
        return;
    }
    const Vector3 before = position;

    // Rounds a corner by heading for the one after it a little before reaching it, where the way there is clear.
    while (next + 1 < corners.size() && glm::length(Flat(corners[next].point - position)) < radius &&
           (!mesh || (polygon && mesh->IsClear({position, polygon}, corners[next + 1].point)))) {
        ++next;
    }
    const Vector3 toward = Normalised(Flat(corners[next].point - position));
    if (toward != Vector3(0)) heading = TurnTowards(heading, toward, angularSpeed * deltaTime);

    // Without an acceleration it takes its speed at once and stops dead. Even a speed of 0 walks slowly, so that it
    // arrives all the same.
    const bool instant = acceleration <= 0;
    const float braking = instant ? speed : std::sqrt(2 * acceleration * remaining);
    const float accelerated = instant ? speed : currentSpeed + acceleration * deltaTime;
    currentSpeed = std::max(std::min({accelerated, speed, braking}), minimumSpeed);
    // It slows while it turns, but never to a halt, and keeps to its path whichever way it faces.
    const float facing = toward == Vector3(0) ? 1 : Clamp01(glm::dot(heading, toward));
    float step = currentSpeed * (0.3f + 0.7f * facing) * deltaTime;
    Vector3 goal = position;
    std::size_t reached = next;
    bool arriving = false;
    while (step > 0) {
        const Vector3 offset = corners[reached].point - goal;
        const float length = glm::length(offset);
        if (length > step) {
            goal += offset * (step / length);
            break;
        }
        goal = corners[reached].point;
        step -= length;
        if (reached + 1 == corners.size()) {
            arriving = true;
            break;
        }
        ++reached;
    }

    // The drift comes after the step, so that it cannot undo it.
    MoveTo(goal, mesh);
    next = reached;
    if (arriving && glm::length(Flat(position - corners.back().point)) < 1e-3f) {
        Arrive();
        return;
    }
    if (drift != Vector3(0)) MoveTo(position + drift * deltaTime, mesh);
    velocity = (position - before) / deltaTime;
    Measure();
    Watch(deltaTime, mesh);
}

void NavAgent::MoveTo(Vector3 to, const NavMesh* mesh) {
    if (mesh && !polygon) {
        if (auto on = mesh->Nearest(position, Vector3(0.05f, 0.5f, 0.05f))) polygon = on->polygon;
    }
    // The surface has the last word: the agent slides along its edges rather than leave it.
    if (!mesh || !polygon) {
        position = to;
        return;
    }
    const NavPoint moved = mesh->MoveAlong({position, polygon}, to);
    polygon = moved.polygon;
    position = glm::length(Flat(moved.position - to)) < 1e-3f ? to : moved.position;
}

void NavAgent::Nudge(Vector3 push, const NavMesh* mesh) {
    MoveTo(position + Flat(push), mesh);
    if (!corners.empty()) Measure();
}

void NavAgent::Settle(float deltaTime, bool crowded, const NavMesh* mesh) {
    velocity = Vector3(0);
    const Vector3 back = Flat(rest - position);
    const float distance = glm::length(back);
    if (distance <= restTolerance) {
        // Back, and left alone there: the next push away sends it back again.
        if (!crowded) returning = false;
        return;
    }
    // Pushed well away, it walks back round whoever stands in the way; once only until it is back, since others
    // may be standing on the very spot.
    if (distance > radius && !returning) {
        SetDestination(rest);
        returning = true;
        return;
    }
    // Otherwise it keeps facing as it stood and steps back, but never into a body it is pushed out of.
    if (crowded) return;
    const Vector3 before = position;
    MoveTo(position + back * (std::min(distance, std::max(settlePace, minimumSpeed) * deltaTime) / distance), mesh);
    velocity = (position - before) / deltaTime;
}

void NavAgent::Watch(float deltaTime, const NavMesh* mesh) {
    // An agent that makes no headway for a while finds its way again from where it stands, and one that still cannot
    // gets past the sticking point without walking: nobody waits for ever.
    if (remaining < closest - 0.05f) {
        closest = remaining;
        stuck = 0;
        return;
    }
    stuck += deltaTime;
    if (stuck < 0.5f) return;
    ++attempts;
    stuck = 0;
    closest = remaining;
    // It skips ahead only where the way is clear, so that it never passes through a wall; pushed out of sight of
    // its next corner, it finds its way again instead.
    const bool clear = !mesh || !polygon || mesh->IsClear({position, polygon}, corners[next].point);
    // Nor does it skip on to a corner where somebody stands, which would put it inside them. Held off its
    // destination by whoever stands there, it comes to rest where it is, touching them, and steps on to its place
    // once there is room, as one pushed off it does.
    const bool last = next + 1 == corners.size();
    const bool taken =
        attempts > 2 && clear && App().Service<Navigation>().Occupied(corners[next].point, *this, takenShare);
    if (taken && last && remaining < touchingReach * radius) {
        const Vector3 place = corners.back().point;
        ResetPath();
        rest = place;
        returning = true;
        velocity = Vector3(0);
        currentSpeed = 0;
        return;
    }
    if (attempts <= 2 || !clear || taken) {
        const Vector3 wanted = target;
        const int tries = clear ? attempts : 0;
        const bool back = returning;
        SetDestination(wanted);
        attempts = tries;
        returning = back;
        return;
    }
    attempts = 0;
    position = corners[next].point;
    polygon = 0;
    if (next + 1 == corners.size()) {
        Arrive();
        return;
    }
    ++next;
    Measure();
}

void NavAgent::Place() {
    SceneObject& object = GetObject();
    if (updatePosition && position != placed) object.SetPosition(position);
    // Stepping back to its place, it keeps the way it faces there.
    if (updateRotation && HasPath() && glm::length(Flat(velocity)) > 1e-3f) object.SetRotation(Facing(heading));
    placed = object.Position();
}

}  // namespace Engine
