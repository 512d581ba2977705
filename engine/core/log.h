// Diagnostic log: three levels, written to stderr and (once a data folder is known) to
// "dashfall.log" there. Listeners see every line; the debug console and tests use them.
// A run's log file opens with a line giving the date and process, stamps every line with
// the seconds since then, and closes with a line giving the run's length.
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

// Old runs' files kept beside the current one ("dashfall.log.1" is the previous run).
inline constexpr int kKeptRuns = 5;
// Starts a run's log file: earlier files move up one ("<path>.1" .. "<path>.<keptRuns>",
// the oldest is dropped) and a fresh file begins. False (stderr only) when the file
// cannot be made; nothing is moved then.
bool StartRunFile(const std::filesystem::path& path, int keptRuns = kKeptRuns);

// Silences stderr (tests that expect warnings keep their output readable).
void SetQuiet(bool quiet);

}  // namespace engine::log
