// Where the game's packaged files are, found relative to the running executable so that
// a build can be moved or installed (binary in bin/, assets in share/dashfall/).
#pragma once
#include <filesystem>
#include <optional>
#include <vector>

namespace engine::install {

// Folder of the running executable (empty when it cannot be told).
std::filesystem::path ExecutableDir();

// Asset folders tried in order for an executable in `exeDir`: beside it ("assets"), the
// install layout ("../share/dashfall"), and the source tree's assets when `exeDir` is
// the build folder this binary was built in.
std::vector<std::filesystem::path> AssetCandidates(const std::filesystem::path& exeDir);
// True when `dir` holds the game's assets (not just any folder of that name).
bool IsAssetDir(const std::filesystem::path& dir);
// The first candidate that holds the assets; none when no candidate does.
std::optional<std::filesystem::path> FindAssetDir(const std::filesystem::path& exeDir);
std::optional<std::filesystem::path> FindAssetDir();  // for this executable

// The system's DejaVu folder, used when the assets carry no fonts.
std::filesystem::path SystemFontDir();

}  // namespace engine::install
