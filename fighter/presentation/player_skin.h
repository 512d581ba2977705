// PlayerSkin: the skin record, the material god mode draws a fighter with. Loaded from the
// packaged resource "PlayerSkin/skin-000" (a small JSON record: name, colour, lit); a
// missing or broken record logs a warning and gives the built-in golden look.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/render/material.h"

namespace gameplay {

struct PlayerSkin {
    static constexpr const char* kResource = "PlayerSkin/skin-000";

    engine::MaterialPtr material;

    // The same record whatever the id.
    static std::shared_ptr<const PlayerSkin> GetSkin(int32_t playerID);
    // The look used when the record cannot be read.
    static engine::MaterialPtr DefaultMaterial();
};

}  // namespace gameplay
