// The validator's tests; started again as a worker, the program serves cases.
#include "validate/CaseExecutor.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (const auto status = kestrow::validate::ServeAsWorkerIfAsked(argc, argv)) return *status;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
