/*
 * Blends the values of several clips and writes them to objects and component fields. Binding
 * resolves each curve's path and property once into a numbered channel, and curves that drive the
 * same value share one. A pose is then made in a fixed order: Clear zeroes the channels and looks
 * up the objects, Add sums weighted curve values into them, and Apply divides, mixes and writes.
 * Channels refer to targets and fields by index, and bindings to channels, so these lists only
 * grow until Unbind empties them all.
 */
#include "engine/animation/pose.h"

#include "engine/core/errors.h"
#include "engine/core/fetch_ahead.h"

namespace Engine {

namespace {

// Anything but a lone x, y or z gives -1, which FindChannel takes as a curve it cannot bind; an
// empty name, from a property without a dot, is among them.
int AxisOf(std::string_view name) {
    if (name == "x") return 0;
    if (name == "y") return 1;
    if (name == "z") return 2;
    return -1;
}

// Curves give floats, so other kinds are converted: a flag is set only above 0.5, and whole
// numbers and enumerations are rounded. FindChannel admits just these four kinds, which keeps the
// throw from being reached through a bound curve.
void WriteScalar(const ValueType& type, void* value, float number) {
    switch (type.kind) {
        case ValueType::Kind::Real: type.SetReal(value, number); break;
        case ValueType::Kind::Boolean: type.SetInteger(value, number > 0.5f); break;
        case ValueType::Kind::Integer:
        case ValueType::Kind::Enumeration: type.SetInteger(value, RoundToInt(number)); break;
        default: throw InvalidOperationError("Only numbers, flags and enumerations can be animated");
    }
}

// The same as `Euler`, in fewer steps, since every figure's limbs go through here each frame: most limbs turn about
// one axis only, and an angle of 0 turns by exactly nothing, so it is skipped.
Quaternion FromEuler(Vector3 degrees) {
    // A quaternion holds the sine and cosine of half the angle. The turns are multiplied in the
    // order y, x, z, and that order must stay, since changing it gives another rotation for the
    // same angles.
    const Vector3 half = degrees * (degreesToRadians / 2);
    float sine = 0, cosine = 1;
    Quaternion turned(1, 0, 0, 0);
    if (half.y != 0) {
        sincosf(half.y, &sine, &cosine);
        turned = Quaternion(cosine, 0, sine, 0);
    }
    if (half.x != 0) {
        sincosf(half.x, &sine, &cosine);
        turned = turned * Quaternion(cosine, sine, 0, 0);
    }
    if (half.z != 0) {
        sincosf(half.z, &sine, &cosine);
        turned = turned * Quaternion(cosine, 0, 0, sine);
    }
    return turned;
}

}  // namespace

void Pose::Clear() {
    // The objects are looked up all together, and fetched while the curves are worked out: with thousands of figures
    // they are seldom in the cache.
    for (Target& target : targets) {
        target.live = target.object.Get();
        if (target.live) __builtin_prefetch(target.live, 1);
    }
    // Channels stay in the list with a weight of 0, which Apply reads as not driven in this pose.
    for (Channel& channel : channels) channel.sum = channel.weight = 0;
}

// Works in two passes: the second walks the targets and bindings that the first asks for, to find
// the addresses they hold.
void Pose::Prefetch(bool objects) const {
    if (!objects) {
        FetchAhead(targets.data(), targets.size() * sizeof(Target));
        FetchAhead(channels.data(), channels.size() * sizeof(Channel));
        __builtin_prefetch(bindings.data());
        return;
    }
    // Only a hint: an object gone since is never read through it. Its pose and the flags that moving it reads span
    // its first two lines.
    for (const Target& target : targets) {
        target.object.Prefetch();
        __builtin_prefetch(target.live, 1);
        __builtin_prefetch(reinterpret_cast<const char*>(target.live) + 64, 1);
    }
    // The range check covers an empty list, and an index left over from before Unbind.
    if (last < bindings.size()) __builtin_prefetch(bindings[last].channels.data());
}

// A clip without weight returns before it is bound. Otherwise channel numbers are matched to
// curves by position, so a bound clip's curves must keep their number and order.
void Pose::Add(const std::shared_ptr<const AnimationClip>& clip, float time, float weight) {
    if (!clip || weight <= 0) return;
    const Binding& binding = Bind(clip);
    const std::vector<ClipCurve>& curves = clip->Curves();
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const int index = binding.channels[i];
        if (index < 0) continue;
        Channel& channel = channels[index];
        // Values of 4 and 8, each at weight 1, leave a sum of 12 and a weight of 2, from which
        // Apply makes 6.
        channel.sum += curves[i].curve.Evaluate(time) * weight;
        channel.weight += weight;
    }
}

void Pose::Apply() {
    for (Target& target : targets) {
        if (!target.live) continue;
        // Rotations are put together from their angles, so those are gathered first.
        if (target.rotated) {
            // Starts from the angles held at binding, not the object's present ones, so an axis
            // without weight returns to its rest angle whenever another axis of the object is
            // driven.
            Vector3 euler = target.restEuler;
            bool any = false;
            for (int axis = 0; axis < 3; ++axis) {
                const int index = target.rotation[axis];
                if (index < 0 || channels[index].weight <= 0) continue;
                const Channel& channel = channels[index];
                // Below a total weight of 1 the rest angle fills the remainder; above it, the sum
                // is averaged. With rest -10 and a curve value of 30 at weight 0.25, the result is
                // -10 * 0.75 + 7.5 = 0.
                const float keep = std::max(0.f, 1 - channel.weight);
                euler[axis] = euler[axis] * keep + channel.sum / std::max(1.f, channel.weight);
                any = true;
            }
            if (any) target.live->SetLocalRotation(FromEuler(euler));
        }
    }
    for (const Channel& channel : channels) {
        if (channel.weight <= 0 || channel.kind == Kind::Rotation) continue;
        SceneObject* object = targets[channel.target].live;
        if (!object) continue;
        const float keep = std::max(0.f, 1 - channel.weight);
        const float given = channel.sum / std::max(1.f, channel.weight);
        switch (channel.kind) {
            case Kind::Position: {
                Vector3 position = object->LocalPosition();
                // Changes one axis and leaves the other two as read, since each axis has its own
                // channel. At weight 0.25, a present 2 and a curve value of 10 give 1.5 + 2.5 = 4.
                position[channel.axis] = position[channel.axis] * keep + given;
                object->SetLocalPosition(position);
                break;
            }
            case Kind::Scale: {
                Vector3 scale = object->LocalScale();
                scale[channel.axis] = scale[channel.axis] * keep + given;
                object->SetLocalScale(scale);
                break;
            }
            case Kind::Active: {
                // The present state counts as 1 or 0 in the mix: an active object given 0 at
                // weight 0.4 comes to 0.6 and stays active. SetActive is called only on a change.
                const bool active = (object->ActiveSelf() ? keep : 0) + given > 0.5f;
                if (active != object->ActiveSelf()) object->SetActive(active);
                break;
            }
            case Kind::Field:
                // The component may have gone since binding, so its reference is tested before
                // each write.
                if (fields[channel.field].component) WriteField(fields[channel.field], given);
                break;
            case Kind::Rotation: break;
        }
    }
}

// The lists are cleared together because their indices point into one another. The next Add of a
// clip binds it afresh, taking new rest angles.
void Pose::Unbind() {
    targets.clear();
    channels.clear();
    fields.clear();
    bindings.clear();
}

// Clips are compared by identity, and each binding holds its clip, so the address cannot pass to
// another clip meanwhile. The reference returned lasts only until another binding is added.
const Pose::Binding& Pose::Bind(const std::shared_ptr<const AnimationClip>& clip) {
    if (last < bindings.size() && bindings[last].clip == clip) return bindings[last];
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        if (bindings[i].clip != clip) continue;
        last = i;
        return bindings[i];
    }
    // The index the new binding will have once it is appended below.
    last = bindings.size();
    Binding binding{clip, {}};
    for (const ClipCurve& curve : clip->Curves()) {
        const Index channel = FindChannel(curve);
        if (channel < 0) {
            Log::Warning(fmt::format("{}: clip {} animates {} of \"{}\", which it cannot find", root->Path(),
                                     clip->Name(), curve.property, curve.path));
        }
        // A curve left out still takes its place as -1, to keep the list in step with the clip's
        // curves.
        binding.channels.push_back(channel);
    }
    bindings.push_back(std::move(binding));
    return bindings.back();
}

Pose::Index Pose::FindTarget(SceneObject& object) {
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // One target for each object, so that its three rotation axes meet in one place for Apply.
        if (targets[i].object == &object) return static_cast<Index>(i);
    }
    if (targets.size() > std::numeric_limits<Index>::max()) return -1;
    Target target;
    target.object = &object;
    // Set here as well as in Clear, because a clip is first bound during Add, after Clear has run;
    // without it the object would miss that pose.
    target.live = &object;
    target.restEuler = ToEuler(object.LocalRotation());
    for (int axis = 0; axis < 3; ++axis) {
        // Brings angles above 180 to their negative equal, so that blending goes the short way:
        // 350 becomes -10, and halfway to 0 is then -5 instead of 175.
        if (target.restEuler[axis] > 180) target.restEuler[axis] -= 360;
    }
    targets.push_back(target);
    return static_cast<Index>(targets.size() - 1);
}

// Returns -1 for a curve that cannot be bound. The part of the property before its first dot is
// position, rotation, scale or a component type; what follows is an axis or a path of fields.
Pose::Index Pose::FindChannel(const ClipCurve& curve) {
    SceneObject* object = curve.path.empty() ? root.Get() : root->Find(curve.path);
    if (!object) return -1;

    Channel channel;
    const std::string_view property = curve.property;
    const std::size_t dot = property.find('.');
    const std::string_view head = property.substr(0, dot);
    const std::string_view rest = dot == std::string_view::npos ? std::string_view() : property.substr(dot + 1);
    if (head == "position" || head == "rotation" || head == "scale") {
        channel.kind = head == "position" ? Kind::Position : head == "rotation" ? Kind::Rotation : Kind::Scale;
        const int axis = AxisOf(rest);
        if (axis < 0) return -1;
        channel.axis = static_cast<std::uint8_t>(axis);
    } else if (property == "active") {
        channel.kind = Kind::Active;
    } else {
        channel.kind = Kind::Field;
        const TypeInfo* type = FindType(head, &TypeOf<Component>());
        if (!type || rest.empty()) return -1;
        Field field;
        for (Component* component : object->Components()) {
            if (component->GetType().IsA(*type)) {
                field.component = component;
                break;
            }
        }
        if (!field.component) return -1;
        const TypeInfo* within = &field.component->GetType();
        // Walks the path part by part: "a.b" gives "a" at 0, "b" at 2, then start becomes 4 and
        // the loop ends. After a member that is not a record, within is null, so a further part
        // fails.
        for (std::size_t start = 0; start <= rest.size();) {
            const std::size_t end = std::min(rest.find('.', start), rest.size());
            const Member* member = within ? within->FindMember(rest.substr(start, end - start)) : nullptr;
            // Only the first member may be a property: WriteField goes through Write for that one,
            // but needs the plain address of those inside it.
            if (!member || (!field.members.empty() && member->IsProperty())) return -1;
            field.members.push_back(member);
            within = member->type->kind == ValueType::Kind::Record ? &member->type->Class() : nullptr;
            start = end + 1;
        }
        const ValueType::Kind last = field.members.back()->type->kind;
        if (last != ValueType::Kind::Real && last != ValueType::Kind::Integer && last != ValueType::Kind::Boolean &&
            last != ValueType::Kind::Enumeration) {
            return -1;
        }
        const auto found = std::find(fields.begin(), fields.end(), field);
        if (found == fields.end() && fields.size() > std::numeric_limits<Index>::max()) return -1;
        // When nothing was found this is the list's size, the index the field gets on the next
        // line. It is worked out first because appending may invalidate the iterator.
        channel.field = static_cast<Index>(found - fields.begin());
        if (found == fields.end()) fields.push_back(std::move(field));
    }

    channel.target = FindTarget(*object);
    if (channel.target < 0) return -1;
    // Sharing a channel is what lets two clips blend on one value. Axis and field keep their
    // defaults where the kind does not use them, so they compare equal.
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const Channel& other = channels[i];
        if (other.target == channel.target && other.kind == channel.kind && other.axis == channel.axis &&
            other.field == channel.field) {
            return static_cast<Index>(i);
        }
    }
    if (channels.size() > std::numeric_limits<Index>::max()) return -1;
    channels.push_back(channel);
    const auto index = static_cast<Index>(channels.size() - 1);
    if (channel.kind == Kind::Rotation) {
        targets[channel.target].rotation[channel.axis] = index;
        targets[channel.target].rotated = true;
    }
    return index;
}

void Pose::WriteField(const Field& field, float value) {
    Component& component = *field.component;
    const Instance owner = Instance::Of(component);
    // Write supplies the address of the outermost field, and the loop steps inward from there. The
    // number is written inside the callback, while that address is at hand.
    field.members.front()->Write(owner, [&](void* first) {
        void* address = first;
        const ValueType* type = field.members.front()->type;
        for (std::size_t i = 1; i < field.members.size(); ++i) {
            address = field.members[i]->Address(Instance{&type->Class(), address});
            type = field.members[i]->type;
        }
        WriteScalar(*type, address, value);
    });
    // A component that has not woken yet gets the value without the notice.
    if (component.IsAwake()) component.OnFieldsChanged();
}

}  // namespace Engine
