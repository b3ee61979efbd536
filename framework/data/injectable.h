// IInjectable: anything that can sit in Bootstrap's injection list and be handed to systems by type.
#pragma once

namespace Velbrook {

class IInjectable {
 public:
  virtual ~IInjectable() = default;
};

}  // namespace Velbrook
