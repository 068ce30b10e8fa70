/*
 * Checks that DRV_LOAD answers 1 even without a driver handle.
 */
#include <gtest/gtest.h>

#include "driver/driver_proc.h"
#include "platform/fakes.h"

TEST(DriverMessages, LoadAnswersOne) { EXPECT_EQ(DriverProc(0, nullptr, DRV_LOAD, 0, 0), 1); }
