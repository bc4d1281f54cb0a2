// A check that needs what a machine may lack (a display, a sound device, a GL context, the fonts) skips on a
// developer's machine. CI installs all of it, so there the same lack fails: a test program whose every test
// skips passes as a whole, and nobody would see the window checks stop running.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace testing_support {

inline bool InCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}

}  // namespace testing_support

#define SKIP_OUTSIDE_CI(message)                 \
    do {                                         \
        if (::testing_support::InCi()) {         \
            GTEST_FAIL() << "in CI: " << message; \
        } else {                                 \
            GTEST_SKIP() << message;             \
        }                                        \
    } while (0)
