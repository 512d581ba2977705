// Key-value preference store on SQLite (a file in the app data folder). Int, float and
// string values; reading a key of another type gives the default. Every write is its own
// durable transaction. A database that cannot be opened or fails its integrity check is
// moved aside (kept for inspection) with a warning and a fresh one is started.
// A store that cannot be saved (the folder is read-only, or a damaged file cannot be
// moved aside) reads what the file holds and keeps this run's changes in memory only.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/subsystem.h"

namespace engine {

class PreferenceStore final : public Subsystem {
  public:
    explicit PreferenceStore(std::filesystem::path file);
    // For a folder that cannot be written: reads the saved store without writing anything
    // beside it; this run's changes are kept in memory only.
    struct ReadOnly {};
    PreferenceStore(std::filesystem::path file, ReadOnly);
    ~PreferenceStore() override;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    const std::filesystem::path& file() const { return file_; }
    // Where a damaged database was moved at open (empty when it was fine).
    const std::filesystem::path& movedAside() const { return movedAside_; }
    // Whether writes reach the file (false: they last for this run only).
    bool saved() const { return saved_; }

    struct Db;  // the SQLite connection; opaque outside the backend

  private:
    enum class Type { Int = 0, Float = 1, String = 2 };
    bool Open();
    bool OpenInMemory(bool copyFile);  // an unsaved store: empty, or a copy of the file
    std::optional<std::string> Read(std::string_view key, Type type) const;
    void Write(std::string_view key, Type type, std::string_view value);

    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    bool saved_ = true;
    std::unique_ptr<Db> db_;
};

// Static facade over the live engine's store (the game's "PlayerPrefs"). Safe to call
// without an engine: reads give defaults, writes are dropped with a warning.
class PlayerPrefs {
  public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save() {}  // every write is already durable
    static PreferenceStore* Store();
};

}  // namespace engine
