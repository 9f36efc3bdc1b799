// The test programs' entry point. The library ends the process on a fatal
// report with exit code 0; should that happen inside a test, the run must not
// count as passed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

pid_t testProcess = 0;

// Death-test children, forked or started again with this flag, may end as they like.
bool isDeathTestChild(int argc, char **argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--gtest_internal_run_death_test", 31) == 0) return true;
  return false;
}

void failWhenATestEndsTheProcess() {
  if (getpid() != testProcess) return;
  const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (test == nullptr) return;
  std::fprintf(stderr, "the process ended inside the test %s.%s\n", test->test_suite_name(), test->name());
  std::_Exit(1);
}

}  // namespace

int main(int argc, char **argv) {
  const bool deathTestChild = isDeathTestChild(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  testProcess = getpid();
  if (!deathTestChild) std::atexit(failWhenATestEndsTheProcess);
  return RUN_ALL_TESTS();
}
