#include <gtest/gtest.h>

#include "CalendarDays.h"

namespace {

TEST(CalendarDaysTest, CountsDaysSinceTheOracleEpochOfThePlatform) {
    EXPECT_EQ(erp::DaysFromCivil(1899, 12, 30), 0.0);
    EXPECT_EQ(erp::DaysFromCivil(1900, 3, 1), 61.0);
    EXPECT_EQ(erp::DaysFromCivil(2024, 6, 30), 45473.0);
    const erp::CivilDate leap = erp::CivilFromDays(erp::DaysFromCivil(2024, 2, 29) + 0.75);
    EXPECT_EQ(leap.year, 2024);
    EXPECT_EQ(leap.month, 2);
    EXPECT_EQ(leap.day, 29);
    EXPECT_EQ(erp::WeekDay(erp::DaysFromCivil(2024, 6, 30)), 0);  // a Sunday
    EXPECT_EQ(erp::WeekDay(erp::DaysFromCivil(2024, 4, 1)), 1);   // a Monday
}

}  // namespace
