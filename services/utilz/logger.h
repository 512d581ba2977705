// Logger: one static logging call for developer messages.
#pragma once
#include <string_view>

namespace vantro {

class Logger {
  public:
    // Writes "[logger] " + logMsg to the diagnostic log (info level).
    static void Debug(std::string_view logMsg);
};

}  // namespace vantro
