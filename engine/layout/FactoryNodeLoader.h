// A loader for a game class: creates the node with a factory and applies keys through an engine
// loader. Typical registration:
//   library.registerNodeLoader("DlgCommonMsgBox",
//       makeNodeLoader<LayerLoader>([] { return DlgCommonMsgBox::create(); }));
#pragma once

#include <functional>
#include <utility>

#include "engine/layout/NodeLoader.h"

namespace eng {

template <class BaseLoader = NodeLoader>
class FactoryNodeLoader : public BaseLoader {
  public:
    /// `factory` answers an autoreleased node (like T::create()), or null.
    explicit FactoryNodeLoader(std::function<Node*()> factory) : factory_(std::move(factory)) {}
    Node* createNode(const Value&, ReadContext&) override { return factory_ ? factory_() : nullptr; }

  private:
    std::function<Node*()> factory_;
};

template <class BaseLoader = NodeLoader>
RefPtr<NodeLoader> makeNodeLoader(std::function<Node*()> factory) {
    return make<FactoryNodeLoader<BaseLoader>>(std::move(factory));
}

}  // namespace eng
