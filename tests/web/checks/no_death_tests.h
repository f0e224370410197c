#pragma once
// Force-included into the browser checks. Emscripten's googletest has no death tests (no fork), so a test
// that needs one compiles to a skip there and says so; everything else in the file runs as it is.
#include <gtest/gtest.h>

#if !GTEST_HAS_DEATH_TEST && !defined(EXPECT_EXIT)
#define EXPECT_EXIT(statement, predicate, regex) GTEST_SKIP() << "no separate processes in WebAssembly"
#endif
