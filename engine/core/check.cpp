/*
 * Turns a failed assertion into one error line and ends the process; abort unwinds nothing, so no
 * destructors run after it.
 */
#include "engine/core/check.h"

#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace engine::check {

void Fail(const char* expected, const char* condition, const char* file, int line) {
    log::Error(std::string("assertion failed: expected ") + expected + " (" + condition + ") at " +
               file + ":" + std::to_string(line));
    std::abort();
}

}  // namespace engine::check
