// The Qt application the network classes need, for a test program without one of its own.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <thread>

namespace quelvar::test {

// One QCoreApplication for the whole test program.
class QtEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "services_tests";
    static char* argv[] = {name, nullptr};
    app_ = new QCoreApplication(argc, argv);
  }
  void TearDown() override {
    // Lets the network threads finish with requests aborted at the end of the last test.
    for (int i = 0; i < 20; ++i) {
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    delete app_;
    app_ = nullptr;
  }

private:
  QCoreApplication* app_ = nullptr;
};
inline ::testing::Environment* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace quelvar::test
