// The frame timer waits out a whole period since its previous request or its start; the
// refresh pacer waits for the next refresh on one grid.
#include "platform/frame_timer.h"
#include "platform/refresh_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::uint64_t MS = 1'000'000;
constexpr std::uint64_t PERIOD_60 = 16'666'666;

std::uint64_t fake_now = 0;
std::vector<std::uint64_t> delays;

std::uint64_t fake_clock() { return fake_now; }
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
        SetUp();
        platform::FrameTimer timer(fake_clock, fake_delay);
        fake_now += c.work;
        timer.tick(60);
        EXPECT_EQ(delays, c.waits) << "after " << c.work << " ns of work";
    }
}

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
        platform::FrameTimer(fake_clock, fake_delay).tick(60);
    }
    EXPECT_EQ(delays, (std::vector<std::uint64_t>(4, PERIOD_60)));
}

TEST_F(FrameTimerTest, TheRefreshPacerKeepsToOneGridAndSkipsTheRefreshesItMissed) {
    platform::RefreshPacer pacer(fake_clock, fake_delay);
    const std::uint64_t start = fake_now;
    // Frames of no work, 1 ms, 5 ms, 40 ms (past two refreshes), then none again.
    std::vector<std::uint64_t> refreshes;
    for (std::uint64_t work : {0, 1, 5, 40, 0}) {
        fake_now += work * MS;
        pacer.wait(60);
        refreshes.push_back((fake_now - start) / PERIOD_60);
        EXPECT_EQ((fake_now - start) % PERIOD_60, 0u) << "on the grid";
    }
    EXPECT_EQ(refreshes, (std::vector<std::uint64_t>{1, 2, 3, 6, 7}));
}

}  // namespace
