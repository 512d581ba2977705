#include "tests/support/hostile_files.h"

#include <sys/stat.h>

#include <fstream>

#include "engine/storage/files.h"

namespace testsupport {

namespace fs = std::filesystem;

std::string DeepJson(const std::string& key, const std::string& rest) {
    // The brackets balance, so depth is the only difficulty. A comma is always written before
    // `rest`, which must therefore hold at least one member.
    return "{\"" + key + "\": " + std::string(5000, '[') + std::string(5000, ']') + ", " + rest +
           "}";
}

void PlantHostileFile(const fs::path& path, HostileFile kind, const std::string& deepText) {
    switch (kind) {
        case HostileFile::Deep:
            std::ofstream(path) << deepText;
            break;
        case HostileFile::Pipe:
            // A failed assertion returns from this function only; the caller carries on with the
            // failure recorded.
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
            break;
        case HostileFile::Zeros:
            fs::create_symlink("/dev/zero", path);
            break;
        case HostileFile::Folder:
            fs::create_directory(path);
            break;
        case HostileFile::Huge:
            std::ofstream(path) << "{}";
            // Growing the file sets its length to one byte over the read limit without writing
            // that much data.
            fs::resize_file(path, engine::files::kMaxReadBytes + 1);
            break;
    }
}

bool KeptAside(const fs::path& path) {
    fs::path aside = path;
    // Appends to the file name itself, so "save.json" becomes "save.json.corrupt-1" in the same
    // folder.
    aside += ".corrupt-1";
    std::error_code ec;
    return fs::exists(aside, ec) || fs::is_symlink(aside, ec);
}

std::string HostileFileName(HostileFile kind) {
    switch (kind) {
        case HostileFile::Deep:
            return "Deep";
        case HostileFile::Pipe:
            return "Pipe";
        case HostileFile::Zeros:
            return "DevZero";
        case HostileFile::Folder:
            return "Folder";
        case HostileFile::Huge:
            return "Huge";
    }
    return "Unknown";
}

}  // namespace testsupport
