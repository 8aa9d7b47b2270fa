// SPDX-License-Identifier: MIT
#include "core/PeriodMeter.h"

void TPeriodMeter::Restart() {
    PeriodSum = 0;
    PeriodCount = 0;
}

double TPeriodMeter::Count(long double seconds) {
    ++PeriodCount;
    if (PeriodCount == 0) {
        // The count wrapped: the mean starts again from this interval alone.
        PeriodCount = 1;
        PeriodSum = 0;
    }
    PeriodSum = static_cast<double>(PeriodSum + seconds);
    return static_cast<double>(static_cast<long double>(PeriodSum) / PeriodCount);
}
