#include <gtest/gtest.h>

#include "app/process_reset.h"

namespace {

/// Resets the process before every test, fixture or not, so that no test sees what another left
/// behind, in whatever order they run in one process.
class ProcessResetListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { dispeller::ResetProcessState(); }
};

const bool installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessResetListener);
  return true;
}();

}  // namespace
