#include "engine/core/object.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/type_info.h"

namespace Engine {

namespace {

std::atomic<int> lastInstanceId = 0;

/// Hands out lives from blocks of many, so that objects made together have theirs side by side. Any thread may make
/// an object or let go of a reference.
class LifePool {
public:
    Detail::Life* Take(Object* object) {
        Detail::Life* life;
        {
            std::lock_guard lock(mutex);
            if (unused.empty()) Grow();
            life = unused.back();
            unused.pop_back();
        }
        life->object = object;
        life->holders.store(1, std::memory_order_relaxed);
        return life;
    }

    void Give(Detail::Life* life) {
        std::lock_guard lock(mutex);
        unused.push_back(life);
    }

private:
    static constexpr std::size_t blockSize = 1024;

    void Grow() {
        blocks.push_back(std::make_unique<Detail::Life[]>(blockSize));
        // Room for every life there is, so that giving one back never allocates.
        unused.reserve(blocks.size() * blockSize);
        // Last first, so that they are taken in order of address.
        for (std::size_t i = blockSize; i-- > 0;) unused.push_back(&blocks.back()[i]);
    }

    std::mutex mutex;
    std::vector<std::unique_ptr<Detail::Life[]>> blocks;
    std::vector<Detail::Life*> unused;
};

// Never destroyed: objects held in statics may go after it would have.
LifePool& Lives() {
    static LifePool* const pool = new LifePool;
    return *pool;
}

}  // namespace

Detail::Life* Detail::NewLife(Object* object) {
    return Lives().Take(object);
}

void Detail::Release(Life* life) noexcept {
    if (life->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) Lives().Give(life);
}

void Detail::ThrowDeadReference(bool wasDestroyed) {
    throw NullReferenceError(wasDestroyed ? "The object has been destroyed but is still being used"
                                          : "Object reference not set to an instance of an object");
}

Object::Object() : life(Detail::NewLife(this)), instanceId(++lastInstanceId) {}

Object::~Object() {
    MarkDestroyed();
    Detail::Release(life);
}

const TypeInfo& Object::GetType() const {
    const TypeInfo* type = FindType(typeid(*this));
    if (!type) throw InvalidOperationError("The class " + FullNameOf(typeid(*this)) + " has no field table");
    return *type;
}

}  // namespace Engine
