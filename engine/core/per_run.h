// Per-run state for static facades. A facade keeps its state in a plain struct held by
// the live engine (engine/core/run_state.h) and exposes each field under its old static
// name through a stateless proxy, so `RankManager::youRankPoints += 5` reads and writes
// the live engine's value and a new engine starts from the struct's defaults:
//
//     class RankManager {
//       public:
//         struct RunData { int youRankPoints = 100; engine::Event<int> onChanged; };
//         static constexpr engine::RunField<RunData, &RunData::youRankPoints> youRankPoints{};
//         static constexpr engine::RunEvent<RunData, &RunData::onChanged> onChanged{};
//     };
//
// Every access needs a live engine (a programming error otherwise: it asserts).
#pragma once
#include <type_traits>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/event.h"

namespace engine {

template <class T>
class PerRun {
  public:
    // The live engine's T, made on first use. Needs a live engine.
    static T& Get() { return Engine::Current().runState().Get<T>(); }
    // The live engine's T if it was made; null otherwise (also without an engine).
    static T* Find() {
        Engine* engine = Engine::TryCurrent();
        return engine ? engine->runState().Find<T>() : nullptr;
    }
};

// A static facade field that lives in the run's `State`. Reads convert to the value (a
// reference); assignment and the compound operators write through.
template <class State, auto Member>
class RunField {
  public:
    using Value = std::remove_cvref_t<decltype(std::declval<State&>().*Member)>;

    constexpr RunField() = default;
    static Value& Ref() { return PerRun<State>::Get().*Member; }
    Value& get() const { return Ref(); }
    operator Value&() const { return Ref(); }  // NOLINT: reads like the plain static

    const RunField& operator=(const Value& v) const {
        Ref() = v;
        return *this;
    }
    const RunField& operator=(Value&& v) const {
        Ref() = std::move(v);
        return *this;
    }
    template <class U>
    const RunField& operator+=(const U& v) const {
        Ref() += v;
        return *this;
    }
    template <class U>
    const RunField& operator-=(const U& v) const {
        Ref() -= v;
        return *this;
    }
    Value& operator++() const { return ++Ref(); }
    Value operator++(int) const { return Ref()++; }
    Value& operator--() const { return --Ref(); }
    Value operator--(int) const { return Ref()--; }
    template <class I>
    decltype(auto) operator[](I i) const {
        return Ref()[i];
    }
    Value* operator->() const { return &Ref(); }
};

// A static facade event that lives in the run's `State`: the Event API, forwarded.
template <class State, auto Member>
class RunEvent : public RunField<State, Member> {
    using Base = RunField<State, Member>;

  public:
    constexpr RunEvent() = default;
    template <class... A>
    ListenerId Subscribe(A&&... a) const {
        return Base::Ref().Subscribe(std::forward<A>(a)...);
    }
    void Unsubscribe(ListenerId id) const { Base::Ref().Unsubscribe(id); }
    template <class O>
    void UnsubscribeOwner(const O* owner) const {
        if (auto* e = Find()) e->UnsubscribeOwner(owner);
    }
    void Clear() const {
        if (auto* e = Find()) e->Clear();
    }
    bool HasListeners() const {
        auto* e = Find();
        return e && e->HasListeners();
    }
    size_t ListenerCount() const {
        auto* e = Find();
        return e ? e->ListenerCount() : 0;
    }
    template <class... A>
    void Raise(A&&... a) const {
        Base::Ref().Raise(std::forward<A>(a)...);
    }
    template <class... A>
    void operator()(A&&... a) const {
        Raise(std::forward<A>(a)...);
    }

  private:
    // Without an engine (a component destroyed after its engine) there is nothing to drop.
    static typename Base::Value* Find() {
        State* s = PerRun<State>::Find();
        return s ? &(s->*Member) : nullptr;
    }
};

}  // namespace engine
