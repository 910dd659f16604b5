// The process-wide preparation for servers.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include "process_setup.h"

namespace velmarch {
namespace {

// With the default soft limit of 1024 descriptors, 1024 slow clients used to shut everyone out.
TEST(ProcessSetup, RaisesTheSoftOpenFileLimitToTheHardLimit) {
  rlimit original{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &original), 0);
  if (original.rlim_max == RLIM_INFINITY || original.rlim_max < 64) GTEST_SKIP() << "no finite hard limit to raise to";
  rlimit lowered = original;
  lowered.rlim_cur = original.rlim_max / 2;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
  RaiseOpenFileLimit();
  rlimit raised{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &raised), 0);
  EXPECT_EQ(raised.rlim_cur, original.rlim_max);
  EXPECT_EQ(raised.rlim_max, original.rlim_max);
  setrlimit(RLIMIT_NOFILE, &original);
}

}  // namespace
}  // namespace velmarch
