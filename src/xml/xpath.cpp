#include "xml/xpath.h"

#include "xml/exceptions.h"

namespace vexo::xml {

namespace {

// Whatever way a selection ends, its steps are spent.
class QueueDrain {
public:
  explicit QueueDrain(TXmlXPathSelectorQueue& queue) : queue_(queue) {}
  ~QueueDrain() { queue_.clear(); }
  QueueDrain(const QueueDrain&) = delete;
  QueueDrain& operator=(const QueueDrain&) = delete;

private:
  TXmlXPathSelectorQueue& queue_;
};

}  // namespace

std::shared_ptr<IXmlXPath> TXmlXPath::GetNodeName(const std::string& ANodeName) {
  return GetNodeName(ANodeName, nullptr);
}

std::shared_ptr<IXmlXPath> TXmlXPath::GetNodeName(const std::string& ANodeName, TXmlNodePredicate APredicate) {
  auto step = TXmlXPathSelector::Create(static_cast<int32_t>(FSelectors.size()) + 1);
  size_t colon = ANodeName.find(':');
  step->SetCheckNamespaceName(colon != std::string::npos);
  if (colon != std::string::npos) {
    // Anything after a second colon is not part of the step, as with node names.
    size_t second = ANodeName.find(':', colon + 1);
    step->SetNamespaceName(ANodeName.substr(0, colon));
    step->SetLocalName(
        ANodeName.substr(colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1));
  } else {
    step->SetLocalName(ANodeName);
  }
  step->SetCheckLocalName(true);
  step->SetPredicate(std::move(APredicate));
  FSelectors.push_back(std::move(step));
  return shared_from_this();
}

std::shared_ptr<IXmlNode> TXmlXPath::SelectSingleNode() {
  auto result = Select(true);
  return result.empty() ? nullptr : result.front();
}

std::vector<std::shared_ptr<IXmlNode>> TXmlXPath::SelectNodes() { return Select(false); }

std::shared_ptr<IXmlNode> TXmlXPath::SelectNode() { return SelectSingleNode(); }

std::vector<std::shared_ptr<IXmlNode>> TXmlXPath::Select(bool ASingle) {
  QueueDrain drain(FSelectors);
  if (FSelectors.empty()) throw EXmlException("Unbalanced stack or queue operation");

  std::shared_ptr<IXmlXPathSelector> step = FSelectors.front();
  FSelectors.pop_front();
  std::shared_ptr<IXmlNode> source = FSourceNode.lock();
  if (!source) return {};

  std::vector<std::shared_ptr<IXmlNode>> context;
  std::vector<std::shared_ptr<IXmlNode>> matches;
  TXmlNodePredicate predicate;

  auto examine = [&](const std::shared_ptr<IXmlNode>& node, bool moreSteps) {
    if (FInternalNodesScanner) FInternalNodesScanner(node);
    if (step->CheckNamespaceName() && node->Prefix() != step->NamespaceName()) return;
    if (step->CheckLocalName() && node->LocalName() != step->LocalName()) return;
    // Only elements with children can lead further; an element holding text has none.
    if (moreSteps && !node->HasChildNodes()) return;
    if (predicate && !predicate(node)) return;
    matches.push_back(node);
  };
  // Walks one child list by index: a wide list is scanned once, not searched per sibling.
  auto examineChildren = [&](const std::shared_ptr<IXmlNode>& parent, bool moreSteps) {
    if (!parent->HasChildNodes()) return;
    TXmlNodeList& children = parent->ChildNodes();
    for (int i = 0; i < children.Count(); ++i) {
      std::shared_ptr<IXmlNode> child = children.Get(i);
      examine(child, moreSteps);
    }
  };

  // Level by level, never deeper than the number of steps: a deep tree costs no stack.
  bool firstStep = true;
  while (step) {
    bool moreSteps = !FSelectors.empty();
    predicate = step->Predicate();
    if (firstStep) {
      // The first step looks at the source's children, or at the source alone when it has
      // none; never at the source's siblings.
      if (source->HasChildNodes())
        examineChildren(source, moreSteps);
      else
        examine(source, moreSteps);
    } else {
      for (const auto& node : context) examineChildren(node, moreSteps);
    }
    if (matches.empty()) return {};
    context = std::move(matches);
    matches.clear();
    firstStep = false;
    step = nullptr;
    if (moreSteps) {
      step = FSelectors.front();
      FSelectors.pop_front();
    }
  }

  if (ASingle) context.resize(1);
  return context;
}

}  // namespace vexo::xml
