#include <gtest/gtest.h>

#include "engine/core/log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Warnings are part of many tests' expected path; keep the output readable.
    engine::log::SetQuiet(true);
    return RUN_ALL_TESTS();
}
