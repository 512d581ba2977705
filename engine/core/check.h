// DASHFALL_ASSERT: the assert that stays on in every build (NDEBUG or not). For
// programming errors only (a call outside the engine's lifetime, a broken invariant of
// our own code); bad data gets a log line and a safe fallback instead. A failure logs
// "assertion failed: expected <what> (<condition>) at <file>:<line>" as an error and
// aborts.
#pragma once

namespace engine::check {

[[noreturn]] void Fail(const char* expected, const char* condition, const char* file, int line);

}  // namespace engine::check

// `expected` names what should have been true, in words ("a live Engine").
#define DASHFALL_ASSERT(condition, expected)                                   \
    do {                                                                       \
        if (!(condition)) [[unlikely]]                                         \
            ::engine::check::Fail((expected), #condition, __FILE__, __LINE__); \
    } while (false)
