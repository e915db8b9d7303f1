// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A background job on a thread of its own.
#include "modules/sound/background_job.h"

#include <atomic>
#include <thread>

namespace zd::sound {
namespace {

class ThreadJob : public BackgroundJob {
 public:
  explicit ThreadJob(std::function<void()> work)
      : thread_([this, work = std::move(work)] {
          work();
          done_.store(true, std::memory_order_release);
        }) {}
  ~ThreadJob() override { thread_.join(); }
  ThreadJob(const ThreadJob&) = delete;
  ThreadJob& operator=(const ThreadJob&) = delete;

  bool Done() override { return done_.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;  // last: it starts once done_ is there
};

}  // namespace

std::unique_ptr<BackgroundJob> RunOnThread(std::function<void()> work) {
  return std::make_unique<ThreadJob>(std::move(work));
}

}  // namespace zd::sound
