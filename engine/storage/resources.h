// Packaged resources, loaded by path relative to the asset folder and without extension
// ("Data/skill_data", "Skills/Icon/skill_1001"). A missing resource gives none and a
// warning naming it.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/json.h"
#include "engine/render/image.h"

namespace engine::resources {

// Asset folder of the live engine (the packaged assets/ by default).
std::filesystem::path Root();
// First existing file among path + ".json", ".txt", ".png", "" (in that order).
std::optional<std::filesystem::path> Locate(std::string_view path);
std::optional<std::string> LoadText(std::string_view path);
std::optional<Json> LoadJson(std::string_view path);
// A fresh image each call; callers keep what they reuse.
ImagePtr LoadImage(std::string_view path);
bool Exists(std::string_view path);

}  // namespace engine::resources
