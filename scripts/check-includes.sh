#!/bin/sh
# Game code talks to the engine only: no platform headers outside engine/.
cd "$(dirname "$0")/.."
bad=$(grep -rnE '#include *[<"](SDL|GL/|epoxy/|btBullet|Bullet|LinearMath/|BulletCollision/|BulletDynamics/|sqlite3|imgui_impl)' \
    game battle stage fighter skills ai progression screens services presentation app 2>/dev/null)
# Engine headers that game code sees must not pull them in either.
bad_engine=$(grep -lE '#include *[<"](SDL|GL/|epoxy/|btBullet|LinearMath/|BulletCollision/|BulletDynamics/|sqlite3)' \
    $(find engine -name '*.h' -not -path 'engine/platform/*' -not -path '*/internal/*') 2>/dev/null)
if [ -n "$bad" ] || [ -n "$bad_engine" ]; then
    echo "platform headers outside the engine backends:"
    [ -n "$bad" ] && echo "$bad"
    [ -n "$bad_engine" ] && echo "$bad_engine"
    exit 1
fi
echo "include hygiene ok"
