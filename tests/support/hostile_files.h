// The worst files a data folder can hold in place of a game file: JSON nested too deep to
// parse, a named pipe (a read would block), a link to /dev/zero (endless), a folder, and a
// file over the size the game reads.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testsupport {

enum class HostileFile { Deep, Pipe, Zeros, Folder, Huge };

// A JSON object whose value at `key` is 5000 nested arrays, followed by `rest`.
std::string DeepJson(const std::string& key, const std::string& rest);

// Puts a file of `kind` at `path`; a Deep file holds `deepText`.
void PlantHostileFile(const std::filesystem::path& path, HostileFile kind,
                      const std::string& deepText);

// Whether the game set the bad file at `path` aside (as `path`.corrupt-1).
bool KeptAside(const std::filesystem::path& path);

// "Deep", "Pipe", "DevZero", "Folder", "Huge": a test name suffix.
std::string HostileFileName(HostileFile kind);

}  // namespace testsupport
