// Key-value preference store on SQLite (a file in the app data folder). Int, float and
// string values; reading a key of another type gives the default. Every write is its own
// durable transaction, unless it happens inside a transaction scope (Begin/Commit, or
// PlayerPrefs::Transaction): then the scope's writes become durable together at its end,
// all or nothing. A database that cannot be opened or fails its integrity check is moved
// aside (kept for inspection) with a warning and a fresh one is started.
//
// The in-memory twin (file kInMemory, or EngineConfig::inMemoryPreferences) behaves the
// same and touches no disk: for tests and simulated runs.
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
    static constexpr const char* kInMemory = ":memory:";

    explicit PreferenceStore(std::filesystem::path file);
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

    // Transaction scope: Begin/Commit pairs nest; the outermost Commit makes every write
    // since the outermost Begin durable at once. A crash before that keeps none of them.
    void Begin();
    void Commit();
    bool inTransaction() const { return depth_ > 0; }

    const std::filesystem::path& file() const { return file_; }
    // Where a damaged database was moved at open (empty when it was fine).
    const std::filesystem::path& movedAside() const { return movedAside_; }

    struct Db;  // the SQLite connection; opaque outside the backend

  private:
    enum class Type { Int = 0, Float = 1, String = 2 };
    bool Open();
    std::optional<std::string> Read(std::string_view key, Type type) const;
    void Write(std::string_view key, Type type, std::string_view value);

    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    std::unique_ptr<Db> db_;
    int depth_ = 0;  // open transaction scopes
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
