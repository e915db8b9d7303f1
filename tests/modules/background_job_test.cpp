// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound module's work beside the screen: it is done once it says so,
// and its end is waited for before what it writes into goes away.
#include "modules/sound/background_job.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace zd::sound {
namespace {

// The work waits for the test's word, so that it is seen still running.
TEST(BackgroundJobTest, IsDoneOnlyOnceTheWorkHasEndedAndWhatItMadeIsThere) {
  std::mutex mutex;
  std::condition_variable changed;
  bool go = false;
  int made = 0;
  std::unique_ptr<BackgroundJob> job = RunOnThread([&] {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return go; });
    made = 42;
  });
  EXPECT_FALSE(job->Done());
  {
    std::lock_guard<std::mutex> lock(mutex);
    go = true;
  }
  changed.notify_all();
  while (!job->Done()) std::this_thread::yield();
  EXPECT_EQ(made, 42);  // written before Done, read after it without a lock
}

TEST(BackgroundJobTest, GoingAwayWaitsForTheWorkToEnd) {
  std::atomic<bool> started{false};
  bool ended = false;
  {
    std::unique_ptr<BackgroundJob> job = RunOnThread([&] {
      started = true;
      for (int i = 0; i < 1000; ++i) std::this_thread::yield();
      ended = true;
    });
    while (!started) std::this_thread::yield();
  }
  EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace zd::sound
