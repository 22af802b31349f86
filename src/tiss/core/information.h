// What a bound file tells about itself: named groups of description and value rows, shown in the
// main window's file summary and in the reports.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vexo::tiss {

class IInformationValue {
public:
  virtual ~IInformationValue() = default;
  virtual std::string Description() const = 0;
  virtual std::string Value() const = 0;
};

using TInformationValues = std::vector<std::shared_ptr<IInformationValue>>;

class IInformationGroup {
public:
  virtual ~IInformationGroup() = default;
  virtual std::string Name() const = 0;
  // The group's own rows, in the order they were added.
  virtual const TInformationValues& Values() const = 0;
};

using TInformationGroups = std::vector<std::shared_ptr<IInformationGroup>>;

class TInformationValue : public IInformationValue {
public:
  TInformationValue(std::string ADescription, std::string AValue)
      : FDescription(std::move(ADescription)), FValue(std::move(AValue)) {}
  static std::shared_ptr<TInformationValue> Create(std::string ADescription, std::string AValue) {
    return std::make_shared<TInformationValue>(std::move(ADescription), std::move(AValue));
  }
  std::string Description() const override { return FDescription; }
  std::string Value() const override { return FValue; }

private:
  std::string FDescription;
  std::string FValue;
};

class TInformationGroup : public IInformationGroup {
public:
  explicit TInformationGroup(std::string AName) : FName(std::move(AName)) {}
  static std::shared_ptr<TInformationGroup> Create(std::string AName) {
    return std::make_shared<TInformationGroup>(std::move(AName));
  }
  void AddValue(std::shared_ptr<IInformationValue> Value) { FValues.push_back(std::move(Value)); }
  // A row made of a description and a value.
  void AddValue(std::string ADescription, std::string AValue) {
    AddValue(TInformationValue::Create(std::move(ADescription), std::move(AValue)));
  }
  std::string Name() const override { return FName; }
  const TInformationValues& Values() const override { return FValues; }

private:
  std::string FName;
  TInformationValues FValues;
};

}  // namespace vexo::tiss
