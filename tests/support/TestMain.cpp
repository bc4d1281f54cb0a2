// The test programs' entry point: every test starts from the state of a new process, with an empty data
// folder of its own, however the tests before it ended.
#include <gtest/gtest.h>

#include <memory>

#include "support/Harness.h"
#include "support/ProcessState.h"

namespace {

class FreshProcessState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        folder_ = std::make_unique<testing_support::TempFolder>();
        testing_support::ResetProcessState(folder_->path());
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        testing_support::ResetProcessState(folder_->path());
        folder_.reset();
    }
    std::unique_ptr<testing_support::TempFolder> folder_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
    return RUN_ALL_TESTS();
}
