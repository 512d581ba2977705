// Key-value preference store on SQLite (a file in the app data folder). Int, float and
// string values, kept as text; a number is read from the whole text whatever type it was
// written as, and text that is not one gives the default with a warning naming the key.
// Every write is its own durable transaction, unless it happens inside a transaction scope
// (Begin/Commit, or PlayerPrefs::Transaction): then the scope's writes become durable
// together at its end, all or nothing. A database that is damaged (not a database, fails
// its quick integrity check, or has a prefs table of another shape) is moved aside (kept
// for inspection) with a warning naming the reason and a fresh one is started. One that is
// only locked by another process is waited for, and never moved aside.
// A store that cannot be saved (the folder is read-only, or a damaged file cannot be
// moved aside) reads what the file holds and keeps this run's changes in memory only.
//
// The in-memory twin (file kInMemory, or EngineConfig::inMemoryPreferences) behaves the
// same and touches no disk: for tests and simulated runs.
#pragma once
#include <chrono>
#include <cstdint>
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
    static constexpr const char* kInMemory = ":memory:";

    // `lockWait`: how long to wait for a store another process holds locked.
    explicit PreferenceStore(std::filesystem::path file,
                             std::chrono::milliseconds lockWait = std::chrono::seconds(5));
    // For a folder that cannot be written: reads the saved store without writing anything
    // beside it; this run's changes are kept in memory only.
    struct ReadOnly {};
    PreferenceStore(std::filesystem::path file, ReadOnly);
    ~PreferenceStore() override;
    void OnInstalled() override;  // sets the slot PlayerPrefs reads
    void OnRemoved() override;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Transaction scope: Begin/Commit pairs nest; the outermost Commit makes every write
    // since the outermost Begin durable at once. A crash before that keeps none of them.
    void Begin();
    void Commit();
    bool inTransaction() const { return depth_ > 0; }

    const std::filesystem::path& file() const { return file_; }
    // Changes with every write, delete or rolled-back save, so a reader may keep a value
    // it read until the store changes.
    uint64_t revision() const { return revision_; }
    // Where a damaged database was moved at open (empty when it was fine).
    const std::filesystem::path& movedAside() const { return movedAside_; }
    // Whether writes reach the file (false: they last for this run only).
    bool saved() const { return saved_; }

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
    bool OpenInMemory(bool copyFile);  // an unsaved store: empty, or a copy of the file
    void Write(std::string_view key, Type type, std::string_view value);
    void WarnUnreadable(std::string_view key, std::string_view text, std::string_view expected,
                        std::string_view fallback) const;

    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    std::chrono::milliseconds lockWait_;
    bool saved_ = true;
    std::unique_ptr<Db> db_;
    int depth_ = 0;  // open transaction scopes
    uint64_t revision_ = 0;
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

    // Groups the writes made during its lifetime into one durable commit on the live
    // engine's store (all or nothing; scopes nest). Without an engine it does nothing.
    class Transaction {
      public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

      private:
        PreferenceStore* store_;
    };
};

}  // namespace engine
