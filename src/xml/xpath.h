// Path queries over the node tree: a chain of child steps, each naming an element (with or without
// prefix) and optionally carrying a test, evaluated once below a source node.
//
// Not a general XPath engine: no axes, wildcards, attributes or path text. Start a query with
// IXmlNode::XPath("a"), chain GetNodeName("b"), then call exactly one Select... operation.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "xml/node.h"

namespace vexo::xml {

// An extra test a candidate must pass; empty means none.
using TXmlNodePredicate = std::function<bool(const std::shared_ptr<IXmlNode>&)>;
// Sees every candidate the evaluation visits.
using TXmlNodesScanner = std::function<void(const std::shared_ptr<IXmlNode>&)>;

// One step of a query.
class IXmlXPathSelector {
public:
  virtual ~IXmlXPathSelector() = default;
  virtual bool CheckNamespaceName() const = 0;
  virtual std::string NamespaceName() const = 0;
  virtual bool CheckLocalName() const = 0;
  virtual std::string LocalName() const = 0;
  virtual TXmlNodePredicate Predicate() const = 0;
  virtual void SetCheckNamespaceName(bool AValue) = 0;
  virtual void SetNamespaceName(const std::string& AValue) = 0;
  virtual void SetCheckLocalName(bool AValue) = 0;
  virtual void SetLocalName(const std::string& AValue) = 0;
  virtual void SetPredicate(TXmlNodePredicate AValue) = 0;
  // 1-based position of the step in its query.
  virtual int32_t Level() const = 0;
};

using TXmlXPathSelectorQueue = std::deque<std::shared_ptr<IXmlXPathSelector>>;

class IXmlXPath {
public:
  virtual ~IXmlXPath() = default;
  // Adds a step; "ans:cabecalho" tests prefix and local name, "cabecalho" the local name only.
  // Returns the query itself so calls chain.
  virtual std::shared_ptr<IXmlXPath> GetNodeName(const std::string& ANodeName) = 0;
  virtual std::shared_ptr<IXmlXPath> GetNodeName(const std::string& ANodeName, TXmlNodePredicate APredicate) = 0;
  // The first match of the last step in document order, or null.
  virtual std::shared_ptr<IXmlNode> SelectSingleNode() = 0;
  // Every match of the last step in document order (empty when none).
  virtual std::vector<std::shared_ptr<IXmlNode>> SelectNodes() = 0;
  // Same as SelectSingleNode.
  virtual std::shared_ptr<IXmlNode> SelectNode() = 0;
  // The steps not yet evaluated; a selection consumes them all.
  virtual TXmlXPathSelectorQueue& Selectors() = 0;
};

class TXmlXPathSelector : public IXmlXPathSelector {
public:
  explicit TXmlXPathSelector(int32_t ALevel) : FLevel(ALevel) {}
  static std::shared_ptr<TXmlXPathSelector> Create(int32_t ALevel) {
    return std::make_shared<TXmlXPathSelector>(ALevel);
  }
  bool CheckNamespaceName() const override { return FCheckNamespaceName; }
  std::string NamespaceName() const override { return FNamespaceName; }
  bool CheckLocalName() const override { return FCheckLocalName; }
  std::string LocalName() const override { return FLocalName; }
  TXmlNodePredicate Predicate() const override { return FPredicate; }
  void SetCheckNamespaceName(bool AValue) override { FCheckNamespaceName = AValue; }
  void SetNamespaceName(const std::string& AValue) override { FNamespaceName = AValue; }
  void SetCheckLocalName(bool AValue) override { FCheckLocalName = AValue; }
  void SetLocalName(const std::string& AValue) override { FLocalName = AValue; }
  void SetPredicate(TXmlNodePredicate AValue) override { FPredicate = std::move(AValue); }
  int32_t Level() const override { return FLevel; }

private:
  int32_t FLevel;
  bool FCheckNamespaceName = false;
  std::string FNamespaceName;
  bool FCheckLocalName = false;
  std::string FLocalName;
  TXmlNodePredicate FPredicate;
};

// Holds its source weakly: whoever runs the query keeps the tree alive. A source that is gone by
// the time of selection yields no match.
class TXmlXPath : public IXmlXPath, public std::enable_shared_from_this<TXmlXPath> {
public:
  explicit TXmlXPath(const std::shared_ptr<IXmlNode>& ASourceNode) : FSourceNode(ASourceNode) {}
  static std::shared_ptr<TXmlXPath> Create(const std::shared_ptr<IXmlNode>& ASourceNode) {
    return std::make_shared<TXmlXPath>(ASourceNode);
  }

  std::shared_ptr<IXmlXPath> GetNodeName(const std::string& ANodeName) override;
  std::shared_ptr<IXmlXPath> GetNodeName(const std::string& ANodeName, TXmlNodePredicate APredicate) override;
  std::shared_ptr<IXmlNode> SelectSingleNode() override;
  std::vector<std::shared_ptr<IXmlNode>> SelectNodes() override;
  std::shared_ptr<IXmlNode> SelectNode() override;
  TXmlXPathSelectorQueue& Selectors() override { return FSelectors; }

  void SetInternalNodesScanner(TXmlNodesScanner ANodesScanner) { FInternalNodesScanner = std::move(ANodesScanner); }

private:
  std::vector<std::shared_ptr<IXmlNode>> Select(bool ASingle);

  std::weak_ptr<IXmlNode> FSourceNode;
  TXmlXPathSelectorQueue FSelectors;
  TXmlNodesScanner FInternalNodesScanner;
};

}  // namespace vexo::xml
