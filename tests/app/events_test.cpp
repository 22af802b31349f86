/*
 * Tests the observer lists behind TStateChangeEvent and TValidateEvent. Attach returns an id that
 * Detach takes, and Notify calls observers in attach order. Each notification runs over the list
 * as it stood when Notify began, so attaches and detaches made during it, from an observer or
 * another thread, apply from the next Notify on. Nested notifications, exception propagation and
 * the close-args flags are checked too.
 */
#include "app/core/events.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace quelvar {
namespace {

// State-change arguments for a file name, with only the sfAberto flag set.
TStateChangeArgs Args(const std::string& name) { return TStateChangeArgs(name, {sfAberto}); }

TEST(ObservableEvent, CallsObserversInTheOrderTheyWereAttached) {
  TStateChangeEvent event;
  std::vector<std::string> calls;
  event.Attach([&calls](TStateChangeArgs& args) { calls.push_back("1 " + args.FileName()); });
  const TObserverId second = event.Attach([&calls](TStateChangeArgs& args) { calls.push_back("2 " + args.FileName()); });
  event.Attach([&calls](TStateChangeArgs& args) { calls.push_back("3 " + args.FileName()); });
  auto args = Args("x");
  event.Notify(args);
  event.Detach(second);
  // The count of 2 afterwards shows the repeated Detach removed nothing more.
  event.Detach(second);  // an id no longer attached is ignored
  event.Notify(args);
  EXPECT_EQ(calls, (std::vector<std::string>{"1 x", "2 x", "3 x", "1 x", "3 x"}));
  EXPECT_EQ(event.Count(), 2u);
}

TEST(ObservableEvent, ChangesMadeDuringANotificationApplyToTheNextOne) {
  TStateChangeEvent event;
  std::vector<std::string> calls;
  TObserverId later = 0;
  event.Attach([&](TStateChangeArgs&) {
    calls.push_back("first");
    event.Detach(later);  // detached while this notification runs: still called this time
    event.Attach([&calls](TStateChangeArgs&) { calls.push_back("added"); });
  });
  later = event.Attach([&calls](TStateChangeArgs&) { calls.push_back("later"); });
  auto args = Args("x");
  event.Notify(args);
  // "added" is absent and "later" still runs, because the list in use was fixed when this Notify
  // began.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "later"}));
  calls.clear();
  event.Notify(args);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(ObservableEvent, ANotificationFromInsideAnObserverDoesNotDisturbTheOuterOne) {
  TStateChangeEvent event;
  std::vector<std::string> calls;
  bool nested = false;
  event.Attach([&](TStateChangeArgs& args) {
    calls.push_back("a " + args.FileName());
    if (!nested) {
      nested = true;
      auto inner = Args("inner");
      event.Notify(inner);
    }
  });
  event.Attach([&calls](TStateChangeArgs& args) { calls.push_back("b " + args.FileName()); });
  auto outer = Args("outer");
  event.Notify(outer);
  // The inner notification runs both observers on "inner" before the outer one continues on to "b
  // outer".
  EXPECT_EQ(calls, (std::vector<std::string>{"a outer", "a inner", "b inner", "b outer"}));
}

TEST(ObservableEvent, AnObserversExceptionEndsTheNotification) {
  TStateChangeEvent event;
  int after = 0;
  event.Attach([](TStateChangeArgs&) { throw std::runtime_error("x"); });
  event.Attach([&after](TStateChangeArgs&) { ++after; });
  auto args = Args("x");
  // The exception leaves Notify unchanged, and the observer after the thrower is never reached.
  EXPECT_THROW(event.Notify(args), std::runtime_error);
  EXPECT_EQ(after, 0);
}

// Four threads attach and immediately detach a no-op observer in a loop while the main thread
// notifies 2000 times. The counting observer must run exactly once per notification, and only it
// remains at the end.
TEST(ObservableEvent, ObserversAttachAndDetachFromOtherThreadsWhileNotifying) {
  TValidateEvent event;
  std::atomic<int> calls{0};
  event.Attach([&calls](TValidateArgs&) { ++calls; });
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      while (!stop) event.Detach(event.Attach([](TValidateArgs&) {}));
    });
  }
  TValidateArgs args("f", {}, true, nullptr, {});
  for (int i = 0; i < 2000; ++i) event.Notify(args);
  stop = true;
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(calls, 2000);
  EXPECT_EQ(event.Count(), 1u);
}

TEST(ValidatorArgs, CloseArgsAllowTheCloseUntilAnObserverRefuses) {
  TFileCloseArgs args("f.xml", {sfAberto, sfModificado});
  EXPECT_TRUE(args.CanClose());
  args.SetCanClose(false);
  EXPECT_FALSE(args.CanClose());
  // The flags are compared as a set, so construction order does not matter, and the text lists
  // them in a fixed order.
  EXPECT_EQ(args.FileStateFlags(), (TFileStateFlags{sfModificado, sfAberto}));
  EXPECT_EQ(FileStateFlagsText(args.FileStateFlags()), "[sfAberto,sfModificado]");
}

}  // namespace
}  // namespace quelvar
