// Diagnostic log: three levels, written to stderr and (once a data folder is known) to
// "dashfall.log" there. Listeners see every line; the debug console and tests use them.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine::log {

enum class Level { Info = 0, Warning = 1, Error = 2 };

using Listener = std::function<void(Level, std::string_view)>;

void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(Level level, std::string_view message);

// Returns an id for RemoveListener. Listeners run on the calling thread, in order added.
int AddListener(Listener listener);
void RemoveListener(int id);

// Appends every later line to this file; an empty path closes the file.
void SetFile(const std::filesystem::path& path);
// Silences stderr (tests that expect warnings keep their output readable).
void SetQuiet(bool quiet);

}  // namespace engine::log
