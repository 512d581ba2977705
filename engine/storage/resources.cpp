/*
 * Turns extensionless names into files under the asset folder and loads them as text, JSON or
 * images. Each load goes through Locate, which probes the disk again on every call. LoadJson
 * parses what LoadText returns, and nothing loaded is kept here.
 */
#include "engine/storage/resources.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "engine/storage/install_paths.h"

namespace engine::resources {

std::filesystem::path Root() {
    if (Engine* e = Engine::TryCurrent()) return e->assetDir();
    // Searched once, on the first call without an engine; a failed search is kept too, as an empty
    // path.
    static const std::filesystem::path found =
        install::FindAssetDir().value_or(std::filesystem::path());
    return found;
}

std::optional<std::filesystem::path> Locate(std::string_view path) {
    // Resource paths are relative and stay inside the asset folder.
    std::filesystem::path rel(path);
    // Refuses ".." even inside a name, so "a..b" gives none.
    if (rel.is_absolute() || path.find("..") != std::string_view::npos) return std::nullopt;
    static const char* kExtensions[] = {".json", ".txt", ".png", ""};
    std::error_code ec;
    for (const char* ext : kExtensions) {
        std::filesystem::path p = Root() / rel;
        // Appends instead of replacing: "icon.v2" is tried first as "icon.v2.json".
        p += ext;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

bool Exists(std::string_view path) {
    return Locate(path).has_value();
}

std::optional<std::string> LoadText(std::string_view path) {
    auto file = Locate(path);
    if (!file) {
        log::Warning("[resources] missing resource '" + std::string(path) + "'");
        return std::nullopt;
    }
    return files::ReadText(*file);
}

std::optional<Json> LoadJson(std::string_view path) {
    auto text = LoadText(path);
    if (!text) return std::nullopt;
    return ParseJson(*text, path);
}

ImagePtr LoadImage(std::string_view path) {
    auto file = Locate(path);
    // Locate tries .json and .txt before .png, so the file found may not be an image.
    if (!file || file->extension() == ".json" || file->extension() == ".txt") {
        log::Warning("[resources] missing image '" + std::string(path) + "'");
        return nullptr;
    }
    return Image::Load(*file);
}

}  // namespace engine::resources
