// The preference store. An input that starts like an SQLite file is opened as the store's
// database (damaged or odd-shaped ones must be moved aside, healthy ones used); any other
// input is a stored value's text, read back as int, float and string through a live store.
#include <unistd.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/storage/preference_store.h"
#include "engine/storage/value_text.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using fuzzsupport::Check;
namespace fs = std::filesystem;

fs::path g_dir;  // scratch folder of this process, in memory where possible
std::unique_ptr<engine::PreferenceStore> g_store;

void RemoveScratch() {
    g_store.reset();
    std::error_code ec;
    fs::remove_all(g_dir, ec);
}

void OpenDatabaseFile(std::string_view bytes) {
    const fs::path db = g_dir / "db" / "prefs.sqlite";
    std::error_code ec;
    fs::remove_all(db.parent_path(), ec);
    fs::create_directories(db.parent_path(), ec);
    {
        std::ofstream out(db, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    engine::PreferenceStore store(db, std::chrono::milliseconds(0));
    store.GetInt("totalCoins", 500);
    store.GetFloat("volume", 1.f);
    store.GetString("first_play_date");
    store.HasKey("playCount");
    store.SetInt("playCount", 7);
    // A store that opened (as it was, or fresh after moving the bad one aside) keeps writes.
    if (store.HasKey("playCount"))
        Check(store.GetInt("playCount", -1) == 7, "a write to an open store reads back");
}

void ReadValue(std::string_view text) {
    const auto i = engine::value_text::ParseInt(text);
    if (i) Check(engine::value_text::ParseInt(std::to_string(*i)) == i, "ints round-trip");
    const auto f = engine::value_text::ParseFloat(text);
    if (f) {
        char buf[64];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, *f);
        Check(engine::value_text::ParseFloat(std::string_view(buf, p - buf)) == f,
              "floats round-trip");
    }
    g_store->SetString("value", text);
    Check(g_store->GetInt("value", -7) == i.value_or(-7), "GetInt reads the whole text or not");
    Check(g_store->GetString("value") == text, "strings are kept byte for byte");
    const float got = g_store->GetFloat("value", 0.5f);
    Check(got == f.value_or(0.5f), "GetFloat reads the whole text or not");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Quiet();
    std::error_code ec;
    const fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path(ec);
    g_dir = base / ("dashfall-fuzz-prefs-" + std::to_string(::getpid()));
    fs::create_directories(g_dir, ec);
    g_store = std::make_unique<engine::PreferenceStore>(g_dir / "live.sqlite");
    std::atexit(RemoveScratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto bytes = fuzzsupport::Text(data, size);
    static constexpr std::string_view kHeader("SQLite format 3\0", 16);
    if (bytes.substr(0, kHeader.size()) == kHeader)
        OpenDatabaseFile(bytes);
    else
        ReadValue(bytes);
    return 0;
}
