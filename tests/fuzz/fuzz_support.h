// Shared by the fuzz targets: a quiet log (warnings are the expected outcome of most
// inputs) and a hard stop for a broken invariant.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"

namespace fuzzsupport {

inline void Quiet() {
    engine::log::SetQuiet(true);
}

// Reports and aborts, so libFuzzer keeps the input that broke `what`.
inline void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

inline std::string_view Text(const unsigned char* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzzsupport
