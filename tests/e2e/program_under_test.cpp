// The entry point of the end-to-end test programs: GoogleTest's options, then the program's path.
#include "program_under_test.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace velmarch::test {

const char* g_program = nullptr;

}  // namespace velmarch::test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PATH_TO_VELMARCH\n", argv[0]);
    return 2;
  }
  velmarch::test::g_program = argv[1];
  return RUN_ALL_TESTS();
}
