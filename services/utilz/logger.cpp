/*
 * Puts a fixed prefix on developer messages and writes them to the engine log.
 */
#include "services/utilz/logger.h"

#include <string>

#include "engine/core/log.h"

namespace vantro {

void Logger::Debug(std::string_view logMsg) {
    engine::log::Info("[logger] " + std::string(logMsg));
}

}  // namespace vantro
