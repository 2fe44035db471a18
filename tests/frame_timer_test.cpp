// The frame timer waits out a whole period since its previous request or its start.
#include "platform/frame_timer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::uint64_t fake_now = 0;
std::vector<std::uint32_t> delays;

std::uint64_t fake_clock() { return fake_now; }
void fake_delay(std::uint32_t milliseconds) {
    delays.push_back(milliseconds);
    fake_now += milliseconds;
}

class FrameTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake_now = 1000;
        delays.clear();
    }
};

TEST_F(FrameTimerTest, ANewTimerWaitsAWholePeriodSinceItStarted) {
    struct Case {
        std::uint64_t work;
        std::vector<std::uint32_t> waits;
    };
    const Case cases[] = {{0, {16}}, {5, {11}}, {15, {1}}, {16, {}}, {40, {}}};
    for (const Case& c : cases) {
        SetUp();
        platform::FrameTimer timer(fake_clock, fake_delay);
        fake_now += c.work;
        timer.tick(60);
        EXPECT_EQ(delays, c.waits) << "after " << c.work << " ms of work";
    }
}

TEST_F(FrameTimerTest, LaterRequestsCountFromThePreviousOne) {
    platform::FrameTimer timer(fake_clock, fake_delay);
    timer.tick(60);
    fake_now += 20;
    timer.tick(60);
    fake_now += 6;
    timer.tick(60);
    timer.tick(30);
    EXPECT_EQ(delays, (std::vector<std::uint32_t>{16, 10, 33}));
}

TEST_F(FrameTimerTest, ATimerMadeEachFrameWaitsAWholePeriodEveryFrame) {
    for (std::uint64_t work : {0, 3, 12, 30}) {
        fake_now += work;
        platform::FrameTimer(fake_clock, fake_delay).tick(60);
    }
    EXPECT_EQ(delays, (std::vector<std::uint32_t>{16, 16, 16, 16}));
}

}  // namespace
