// A plain screen of a title and a column of buttons: what the lobby and the battle show
// until their real screens exist.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace gameplay {

struct MenuButton {
    std::string label;
    std::function<void()> onClick;
};

// Builds the screen under a new canvas; returns the canvas object.
engine::GameObject& BuildSimpleMenu(engine::World& world, const std::string& title,
                                    const std::vector<MenuButton>& buttons);

}  // namespace gameplay
