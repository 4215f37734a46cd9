#pragma once

namespace erp {

// Dates as the ERP database stores them: days since 1899-12-30, the time of
// day as the fraction.
double DaysFromCivil(int year, int month, int day);

struct CivilDate {
    int year;
    int month;
    int day;
};
CivilDate CivilFromDays(double days);

// 0 = Sunday ... 6 = Saturday.
int WeekDay(double days);

}  // namespace erp
