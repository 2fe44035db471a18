// The frame timer waits out a whole period since its previous request or its start; the
// refresh pacer waits for the next refresh on one grid; the precise sleep under both wakes in
// stages before the end and yields the rest.
#include "platform/frame_timer.h"
#include "platform/clock.h"
#include "platform/refresh_pacer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

constexpr std::uint64_t MS = 1'000'000;
// A second over 60 with the fraction dropped: 1'000'000'000 / 60 = 16'666'666.67. The waits are
// compared exactly, so the timer must round down too.
constexpr std::uint64_t PERIOD_60 = 16'666'666;

std::uint64_t fake_now = 0;
// The waits asked for since the last SetUp, in order; an empty list means that no delay was asked
// for, not even one of 0.
std::vector<std::uint64_t> delays;

std::uint64_t fake_clock() { return fake_now; }
// Moves the fake clock on by exactly the wait, so no test really sleeps and the next reading finds
// the wait over.
void fake_delay(std::uint64_t nanoseconds) {
    delays.push_back(nanoseconds);
    fake_now += nanoseconds;
}

class FrameTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake_now = 1000 * MS;
        delays.clear();
    }
};

TEST_F(FrameTimerTest, ANewTimerWaitsAWholePeriodSinceItStarted) {
    struct Case {
        std::uint64_t work;
        std::vector<std::uint64_t> waits;
    };
    const Case cases[] = {{0, {PERIOD_60}},
                          {5 * MS, {PERIOD_60 - 5 * MS}},
                          {16 * MS, {PERIOD_60 - 16 * MS}},
                          {PERIOD_60, {}},
                          {40 * MS, {}}};
    for (const Case& c : cases) {
        // gtest runs SetUp once for the whole test, so each case calls it again to drop the waits
        // of the case before.
        SetUp();
        platform::FrameTimer timer(fake_clock, fake_delay);
        fake_now += c.work;
        timer.tick(60);
        EXPECT_EQ(delays, c.waits) << "after " << c.work << " ns of work";
    }
}

// Four requests make three waits. The second comes 20 ms after the first, waits for nothing and
// becomes the new base, so the third, 6 ms later, waits PERIOD_60 - 6 ms. The last takes its own
// rate: 1'000'000'000 / 30 = 33'333'333.
TEST_F(FrameTimerTest, LaterRequestsCountFromThePreviousOne) {
    platform::FrameTimer timer(fake_clock, fake_delay);
    timer.tick(60);
    fake_now += 20 * MS;
    timer.tick(60);
    fake_now += 6 * MS;
    timer.tick(60);
    timer.tick(30);
    EXPECT_EQ(delays, (std::vector<std::uint64_t>{PERIOD_60, PERIOD_60 - 6 * MS, 33'333'333}));
}

TEST_F(FrameTimerTest, ATimerMadeEachFrameWaitsAWholePeriodEveryFrame) {
    for (std::uint64_t work : {0, 3, 12, 30}) {
        fake_now += work * MS;
        // The work is done before the timer exists, so even 30 ms of it shortens nothing.
        platform::FrameTimer(fake_clock, fake_delay).tick(60);
    }
    EXPECT_EQ(delays, (std::vector<std::uint64_t>(4, PERIOD_60)));
}

TEST_F(FrameTimerTest, TheRefreshPacerKeepsToOneGridAndSkipsTheRefreshesItMissed) {
    platform::RefreshPacer pacer(fake_clock, fake_delay);
    const std::uint64_t start = fake_now;
    // Frames of no work, 1 ms, 5 ms, 40 ms (past two refreshes), then none again.
    std::vector<std::uint64_t> refreshes;
    // The 40 ms start at refresh 3, about 50 ms in, and end at about 90 ms, between refreshes 5
    // and 6, so the wait ends at 6.
    for (std::uint64_t work : {0, 1, 5, 40, 0}) {
        fake_now += work * MS;
        pacer.wait(60);
        refreshes.push_back((fake_now - start) / PERIOD_60);
        EXPECT_EQ((fake_now - start) % PERIOD_60, 0u) << "on the grid";
    }
    EXPECT_EQ(refreshes, (std::vector<std::uint64_t>{1, 2, 3, 6, 7}));
}

// A sleep that wakes late by the next of its lateness values, and a yield that takes 10 µs.
std::vector<std::uint64_t> lateness;
std::size_t yields = 0;

// The wait is recorded before its lateness is looked up, so the first sleep takes lateness[0];
// sleeps past the end of the list wake on time.
void late_delay(std::uint64_t nanoseconds) {
    delays.push_back(nanoseconds);
    fake_now += nanoseconds + (delays.size() <= lateness.size() ? lateness[delays.size() - 1] : 0);
}
void fake_yield() {
    ++yields;
    fake_now += 10'000;
}

TEST_F(FrameTimerTest, APreciseSleepWakesTwiceBeforeTheEndAndYieldsTheRest) {
    constexpr std::uint64_t US = 1'000;
    struct Case {
        const char* what;
        std::uint64_t wait;
        std::vector<std::uint64_t> lateness;
        std::vector<std::uint64_t> sleeps;
        std::size_t yields;
        std::uint64_t ends_after;
    };
    // The long sleep stops 2 ms before the end and the short one 60 µs before it; yields of 10 µs
    // fill the rest. In the second case the sleeps wake 90 and 45 µs late: the short one is cut by
    // the 90, 15 µs remain, and two yields end 5 µs over.
    const Case cases[] = {
        {"on time", PERIOD_60, {}, {PERIOD_60 - 2 * MS, 2 * MS - 60 * US}, 6, PERIOD_60},
        {"late from the long sleep",
         PERIOD_60,
         {90 * US, 45 * US},
         {PERIOD_60 - 2 * MS, 2 * MS - 60 * US - 90 * US},
         2,
         PERIOD_60 + 5 * US},
        {"woken past the short sleep's start", PERIOD_60, {1950 * US}, {PERIOD_60 - 2 * MS}, 5, PERIOD_60},
        {"woken past the end", PERIOD_60, {3 * MS}, {PERIOD_60 - 2 * MS}, 0, PERIOD_60 + MS},
        {"shorter than the long sleep's margin", MS, {}, {MS - 60 * US}, 6, MS},
        {"shorter than the short sleep's margin", 25 * US, {}, {}, 3, 30 * US},
        {"nothing to wait", 0, {}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        lateness = c.lateness;
        yields = 0;
        const std::uint64_t start = fake_now;
        platform::sleep_in_stages(c.wait, fake_clock, late_delay, fake_yield);
        EXPECT_EQ(delays, c.sleeps) << c.what;
        EXPECT_EQ(yields, c.yields) << c.what;
        EXPECT_EQ(fake_now - start, c.ends_after) << c.what;
    }
}

}  // namespace
