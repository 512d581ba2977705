#include "engine/storage/install_paths.h"

#include <system_error>

namespace engine::install {
namespace {

namespace fs = std::filesystem;

// A file every asset folder has; a stray "assets" folder without it is not ours.
constexpr const char* kMarker = "Data/skill_data.json";

fs::path Canonical(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : c;
}

}  // namespace

fs::path ExecutableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

std::vector<fs::path> AssetCandidates(const fs::path& exeDir) {
    std::vector<fs::path> out;
    if (exeDir.empty()) return out;
    out.push_back(exeDir / "assets");
    out.push_back((exeDir / ".." / "share" / "dashfall").lexically_normal());
    // Only a run from the build folder itself falls back to the sources: an installed or
    // copied binary must find its own assets.
    if (Canonical(exeDir) == Canonical(DASHFALL_BUILD_DIR)) out.emplace_back(DASHFALL_ASSET_DIR);
    return out;
}

bool IsAssetDir(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / kMarker, ec);
}

std::optional<fs::path> FindAssetDir(const fs::path& exeDir) {
    for (const fs::path& dir : AssetCandidates(exeDir))
        if (IsAssetDir(dir)) return dir;
    return std::nullopt;
}

std::optional<fs::path> FindAssetDir() {
    return FindAssetDir(ExecutableDir());
}

fs::path SystemFontDir() {
    return DASHFALL_FONT_DIR;
}

}  // namespace engine::install
