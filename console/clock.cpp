/*
 * Gives the time of day from a fixed value or the system clock, and passes the same hundredths to
 * the recording that the caller gets as seconds.
 */
#include "console/clock.h"

#include <chrono>
#include <ctime>

#include "console/private/recording.h"

namespace console {

namespace {
std::optional<long> fixedHundredths;
void (*beforeRead)() = nullptr;
}  // namespace

void fixTimeOfDay(std::optional<long> hundredths) {
    fixedHundredths = hundredths;
}

void onTimeOfDayRead(void (*hook)()) {
    beforeRead = hook;
}

float timeOfDay() {
    if (beforeRead) {
        beforeRead();
    }
    long hundredths = 0;
    if (fixedHundredths) {
        hundredths = *fixedHundredths;
    } else {
        using namespace std::chrono;
        auto now = system_clock::now();
        std::time_t seconds = system_clock::to_time_t(now);
        std::tm local{};
#ifdef _WIN32
        localtime_s(&local, &seconds);  // the C runtime's form, arguments the other way round
#else
        localtime_r(&seconds, &local);
#endif
        long centis = static_cast<long>(
            duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000 / 10);
        // For example, 01:02:03.45 gives ((1 * 60 + 2) * 60 + 3) * 100 + 45 = 372345.
        hundredths =
            ((static_cast<long>(local.tm_hour) * 60 + local.tm_min) * 60 + local.tm_sec) * 100 +
            centis;
    }
    recordTimeOfDay(hundredths);
    // A day's 8,640,000 hundredths stay below 2^24, so the conversion to float is exact and only
    // the division rounds.
    return static_cast<float>(hundredths) / 100.0f;
}

}  // namespace console
