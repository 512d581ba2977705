/*
 * Produces a fighter material by starting from the built-in look and laying the values of a JSON
 * record over it. A missing or malformed colour ends the reading and leaves the built-in look,
 * while name and lit are optional.
 */
#include "fighter/presentation/player_skin.h"

#include <string>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/storage/resources.h"

namespace gameplay {

engine::MaterialPtr PlayerSkin::DefaultMaterial() {
    auto m = engine::Material::Create(glm::vec4(1.f, 0.82f, 0.22f, 1.f), "skin-000");
    m->lit = false;
    return m;
}

std::shared_ptr<const PlayerSkin> PlayerSkin::GetSkin(int32_t /*playerID*/) {
    // Each call makes its own skin and material, so writing the loaded values below changes no
    // skin handed out earlier.
    auto skin = std::make_shared<PlayerSkin>();
    skin->material = DefaultMaterial();
    const std::optional<engine::Json> json = engine::resources::LoadJson(kResource);
    if (!json) return skin;  // the loader has warned
    const auto& j = *json;
    const auto colour = j.find("color");
    if (!j.is_object() || colour == j.end() || !colour->is_array() || colour->size() != 4) {
        engine::log::Warning(std::string("[player skin] ") + kResource +
                             ": no \"color\" of four numbers; using the built-in look");
        return skin;
    }
    // Collected apart from the material, so a record that fails on its third number leaves no
    // half-changed colour.
    glm::vec4 c;
    for (int i = 0; i < 4; ++i) {
        if (!(*colour)[i].is_number()) {
            engine::log::Warning(std::string("[player skin] ") + kResource +
                                 ": colour is not numeric; using the built-in look");
            return skin;
        }
        c[i] = std::clamp((*colour)[i].get<float>(), 0.f, 1.f);
    }
    skin->material->color = c;
    // A name or lit value that is absent or of the wrong type is passed over without a warning and
    // the default stays.
    if (auto n = j.find("name"); n != j.end() && n->is_string())
        skin->material->name = n->get<std::string>();
    if (auto lit = j.find("lit"); lit != j.end() && lit->is_boolean())
        skin->material->lit = lit->get<bool>();
    return skin;
}

}  // namespace gameplay
