/*
 * Checks the contract of the action queue in MainThreadDispatcher: Enqueue may be called from
 * several threads at once, while the actions run inside RunPending on the thread that calls it.
 * One RunPending call takes what was queued before it began and returns how many it took. Actions
 * queued meanwhile stay for the next call, and a failing action costs a log entry, not the rest of
 * the batch.
 */
#include "platform/dispatch/main_thread_dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "platform/engine/log.h"

using platform::MainThreadDispatcher;

TEST(Dispatcher, ActionsFromWorkersRunOnTheCallingThreadInQueueOrder) {
  MainThreadDispatcher dispatcher;
  constexpr int kThreads = 4;
  constexpr int kPerThread = 200;
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<bool> offMainThread{false};
  // A plain int is enough, as for the vectors in seen: the actions touch it inside RunPending, on
  // the same thread that reads it in the loop below.
  int ran = 0;

  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i)
        dispatcher.Enqueue([&, t, i] {
          if (std::this_thread::get_id() != mainThread) offMainThread = true;
          seen[t].push_back(i);
          ++ran;
        });
    });
  // Drain while the workers are still queueing, as the frame loop would.
  while (ran < kThreads * kPerThread) {
    dispatcher.RunPending();
    std::this_thread::yield();
  }
  for (auto& worker : workers) worker.join();

  EXPECT_FALSE(offMainThread);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread));
    // Order is promised within one worker only; how the four interleave is left open.
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
  EXPECT_EQ(dispatcher.PendingCount(), 0u);
}

TEST(Dispatcher, ActionsQueuedWhileRunningWaitForTheNextFrame) {
  MainThreadDispatcher dispatcher;
  std::vector<std::string> order;
  dispatcher.Enqueue([&] {
    order.push_back("first");
    dispatcher.Enqueue([&] { order.push_back("queued by first"); });
  });
  dispatcher.Enqueue([&] { order.push_back("second"); });

  EXPECT_EQ(dispatcher.RunPending(), 2u);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(dispatcher.PendingCount(), 1u);
  EXPECT_EQ(dispatcher.RunPending(), 1u);
  EXPECT_EQ(order.back(), "queued by first");
  EXPECT_EQ(dispatcher.RunPending(), 0u);
}

TEST(Dispatcher, AFailingActionIsLoggedAndTheOthersStillRun) {
  MainThreadDispatcher dispatcher;
  engine::LogCapture log;
  std::vector<int> ran;
  dispatcher.Enqueue([&] { ran.push_back(1); });
  dispatcher.Enqueue([] { throw std::runtime_error("advertising id lookup failed"); });
  dispatcher.Enqueue([&] { ran.push_back(3); });
  // An int carries no what(), so the log can only say "unknown exception".
  dispatcher.Enqueue([] { throw 42; });
  dispatcher.Enqueue(nullptr);
  dispatcher.Enqueue([&] { ran.push_back(6); });

  // The throwing and the null actions count too: 6 taken, 3 of them recorded in ran, 3 logged.
  EXPECT_EQ(dispatcher.RunPending(), 6u);
  EXPECT_EQ(ran, (std::vector<int>{1, 3, 6}));
  auto errors = log.Errors();
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("advertising id lookup failed"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("unknown exception"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("empty action"), std::string::npos) << errors[2];
  EXPECT_EQ(dispatcher.RunPending(), 0u) << "failed actions are not retried";
}
