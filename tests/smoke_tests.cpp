/*
 * Passes as soon as the test binary compiles, links and starts with the runtime header included.
 */
#include <gtest/gtest.h>

#include "runtime/runtime.h"

TEST(Smoke, Builds) { SUCCEED(); }
