// This process's processor time so far, to the nanosecond: /proc counts in ticks of 10 ms.
#pragma once

#include <time.h>

inline double processor_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}
