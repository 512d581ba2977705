// The app's private data folder and whole-file text access.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::files {

// $XDG_DATA_HOME/dashfall, else ~/.local/share/dashfall (else ./dashfall-data).
std::filesystem::path DefaultDataDir();
// The folder in use (the live engine sets it from its configuration).
const std::filesystem::path& DataDir();
// Binds the folder (creating it) and removes the temporary files a write killed half-way
// left there (see RemoveStaleTemporaries).
void SetDataDir(const std::filesystem::path& dir);
// Path of a file in the data folder.
std::filesystem::path DataPath(std::string_view fileName);

// Larger than any file the game writes or ships, by far.
inline constexpr std::uintmax_t kMaxReadBytes = 16u << 20;

// Whole file as text; none if missing or unreadable. Only regular files (or links to one)
// are read: a pipe, device or folder at the name is unreadable, as is a file larger than
// `maxBytes` (each with a warning).
std::optional<std::string> ReadText(const std::filesystem::path& path,
                                    std::uintmax_t maxBytes = kMaxReadBytes);
// Writes to a temporary file beside `path`, flushes it to disk, then renames it over
// `path`: a reader sees the old or the new content, never a mix. False on failure (the
// old file is left untouched).
bool WriteTextAtomic(const std::filesystem::path& path, std::string_view text);
// Moves a damaged file aside as "<name>.corrupt-<n>" so it is kept, not lost. Returns the
// new path (empty on failure).
std::filesystem::path MoveAside(const std::filesystem::path& path);
// Clears the way to open `path` for appending (a log): anything at the name that is not a
// regular file, where the open would block (a pipe) or write nowhere, is moved aside with a
// warning. False when it is still in the way.
bool PrepareAppend(const std::filesystem::path& path);
// Deletes the "<name>.tmp" files WriteTextAtomic leaves in `dir` when the process dies
// before its rename; the file each belongs to still holds its previous content. Returns
// how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& dir);
// For log lines about a MoveAside: "kept as <aside>", or, when nothing was moved (a
// read-only folder), that the file was left where it is.
std::string AsideNote(const std::filesystem::path& aside);

}  // namespace engine::files
