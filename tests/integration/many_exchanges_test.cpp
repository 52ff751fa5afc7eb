#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

#include "integration/central_server_fixture.h"

namespace px3::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Watches the requests of the test thread from a thread of its own. A request that has not
// ended within the limit counts as a stall: the watchdog wakes the loop with a quit, which ends
// the wait that sleeps on a reply already queued, so a stall fails the test instead of hanging
// it.
class StallWatchdog {
  public:
    StallWatchdog(EventLoop& loop, std::chrono::milliseconds limit)
        : loop_(loop), limit_(limit), thread_([this] { Watch(); }) {}

    ~StallWatchdog() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_one();
        thread_.join();
    }

    void RequestStarts() {
        const std::lock_guard<std::mutex> lock(mutex_);
        deadline_ = Clock::now() + limit_;
        changed_.notify_one();
    }

    void RequestEnds() {
        const std::lock_guard<std::mutex> lock(mutex_);
        deadline_.reset();
    }

    bool Stalled() const { return stalled_.load(); }

  private:
    void Watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stopping_) {
            if (!deadline_) {
                changed_.wait(lock);
            } else if (changed_.wait_until(lock, *deadline_) == std::cv_status::timeout &&
                       deadline_ && Clock::now() >= *deadline_) {
                stalled_ = true;
                deadline_.reset();
                loop_.QuitFromAnyThread();
            }
        }
    }

    EventLoop& loop_;
    const std::chrono::milliseconds limit_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Clock::time_point> deadline_;
    bool stopping_ = false;
    std::atomic<bool> stalled_{false};
    std::thread thread_;
};

// The server answers at once, so each reply's notice arrives while the wait is looking at its
// queue or about to sleep: a wait that can sleep with its notice already queued stalls here.
TEST_F(CentralServerTest, AThousandCodedRequestsEachEndWithoutAStall) {
    constexpr int kExchanges = 1000;
    StallWatchdog watchdog(loop, std::chrono::seconds(10));
    ASSERT_NO_FATAL_FAILURE(ConnectTo("PLAIN"));

    TParamList one;
    one.FastAdd("FileName", Variant(std::string("Bin\\Sub\\deep.txt")));
    int answered = 0;
    const auto started = Clock::now();
    for (int exchange = 0; exchange < kExchanges && !watchdog.Stalled(); ++exchange) {
        watchdog.RequestStarts();
        const std::unique_ptr<TParamList> reply =
            exchange % 2 == 0 ? Request(kFileList) : Request(kOneFile, one);
        watchdog.RequestEnds();
        answered += reply != nullptr ? 1 : 0;
    }
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);

    EXPECT_FALSE(watchdog.Stalled()) << "a request stalled after " << answered << " replies";
    EXPECT_EQ(answered, kExchanges);
    EXPECT_TRUE(app.errors.empty());
    std::printf("exchanges: %d, stalls: %d, time: %lld ms\n", answered, watchdog.Stalled() ? 1 : 0,
                static_cast<long long>(elapsed.count()));
}

}  // namespace
}  // namespace px3::testing
