// The app's private data folder and whole-file text access.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::files {

// $XDG_DATA_HOME/dashfall, else ~/.local/share/dashfall (else ./dashfall-data).
std::filesystem::path DefaultDataDir();
// The folder in use (the live engine sets it from its configuration).
const std::filesystem::path& DataDir();
void SetDataDir(const std::filesystem::path& dir);
// Path of a file in the data folder.
std::filesystem::path DataPath(std::string_view fileName);

// Whole file as text; none if missing or unreadable.
std::optional<std::string> ReadText(const std::filesystem::path& path);
// Writes to a temporary file beside `path`, flushes it to disk, then renames it over
// `path`: a reader sees the old or the new content, never a mix. False on failure (the
// old file is left untouched).
bool WriteTextAtomic(const std::filesystem::path& path, std::string_view text);
// Moves a damaged file aside as "<name>.corrupt-<n>" so it is kept, not lost. Returns the
// new path (empty on failure).
std::filesystem::path MoveAside(const std::filesystem::path& path);
// For log lines about a MoveAside: "kept as <aside>", or, when nothing was moved (a
// read-only folder), that the file was left where it is.
std::string AsideNote(const std::filesystem::path& aside);

}  // namespace engine::files
