// A plain Bullet dynamics world for the benchmarks that price our physics layer against
// Bullet on its own: the default collision parts, a broadphase tree, the impulse solver and
// the game's gravity.
#pragma once
#include <btBulletDynamicsCommon.h>

namespace benchsupport {

struct RawBulletWorld {
    // Without `updateAllAabbs` only moving bodies get their boxes refreshed each step, as
    // our layer does.
    explicit RawBulletWorld(bool updateAllAabbs = true) {
        world.setGravity(btVector3(0.f, -9.81f, 0.f));
        world.setForceUpdateAllAabbs(updateAllAabbs);
    }
    RawBulletWorld(const RawBulletWorld&) = delete;
    RawBulletWorld& operator=(const RawBulletWorld&) = delete;

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

// A transform at `origin`, unrotated.
inline btTransform Placed(const btVector3& origin) {
    btTransform t;
    t.setIdentity();
    t.setOrigin(origin);
    return t;
}

}  // namespace benchsupport
