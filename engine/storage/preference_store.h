// Key-value preference store on SQLite (a file in the app data folder). Int, float and
// string values, kept as text; a number is read from the whole text whatever type it was
// written as, and text that is not one gives the default with a warning naming the key.
// Every write is its own durable transaction. A database that is damaged (not a database,
// fails its quick integrity check, or has a prefs table of another shape) is moved aside
// (kept for inspection) with a warning naming the reason and a fresh one is started. One
// that is only locked by another process is waited for, and never moved aside.
#pragma once
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/subsystem.h"

namespace engine {

class PreferenceStore final : public Subsystem {
  public:
    // `lockWait`: how long to wait for a store another process holds locked.
    explicit PreferenceStore(std::filesystem::path file,
                             std::chrono::milliseconds lockWait = std::chrono::seconds(5));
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

    struct Db;  // the SQLite connection; opaque outside the backend

  private:
    enum class Type { Int = 0, Float = 1, String = 2 };
    enum class OpenStatus { Ok, Damaged, Unavailable };
    struct OpenResult {
        OpenStatus status;
        std::string reason;
    };
    OpenResult Open();
    std::optional<std::string> Read(std::string_view key) const;
    void Write(std::string_view key, Type type, std::string_view value);
    void WarnUnreadable(std::string_view key, std::string_view text, std::string_view expected,
                        std::string_view fallback) const;

    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    std::chrono::milliseconds lockWait_;
    std::unique_ptr<Db> db_;
    // Keys whose unreadable value was reported, with what it was read as.
    mutable std::map<std::string, std::string> warned_;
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
