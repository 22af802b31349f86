// Where reports read the time: the "Date" variable of templates and the &D / &T of page headers.
// Tests hand in a fixed clock.
#pragma once

#include <memory>

#include "xml/datetime.h"

namespace quelvar::report {

class IClock {
public:
  virtual ~IClock() = default;
  // The local date and time, as days since 30/12/1899.
  virtual vexo::xml::TDateTime Now() const = 0;
};

class TSystemClock : public IClock {
public:
  vexo::xml::TDateTime Now() const override { return vexo::xml::Now(); }
  static std::shared_ptr<IClock> Instance() {
    static auto clock = std::make_shared<TSystemClock>();
    return clock;
  }
};

class TFixedClock : public IClock {
public:
  explicit TFixedClock(vexo::xml::TDateTime at) : FAt(at) {}
  vexo::xml::TDateTime Now() const override { return FAt; }

private:
  vexo::xml::TDateTime FAt;
};

}  // namespace quelvar::report
