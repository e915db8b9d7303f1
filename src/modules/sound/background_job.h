// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Work done beside the screen: the sound module draws at once and brings
// its synthesizer up meanwhile. The screen asks now and then whether the
// work is done; tests put a job in its place that is done when they say.
#pragma once

#include <functional>
#include <memory>

namespace zd::sound {

class BackgroundJob {
 public:
  // Waits for the work to end: it may use what its owner is about to free.
  virtual ~BackgroundJob() = default;
  // True once the work has ended; what it made may be used from then on.
  virtual bool Done() = 0;
};

// The work on a thread of its own.
std::unique_ptr<BackgroundJob> RunOnThread(std::function<void()> work);

}  // namespace zd::sound
