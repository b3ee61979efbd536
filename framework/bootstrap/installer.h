// Installers: scene components that Bootstrap runs once at start-up in ascending Order.
#pragma once

#include "platform/scene/component.h"

namespace Velbrook {

class IInstaller {
 public:
  virtual ~IInstaller() = default;
  virtual int Order() const = 0;
  virtual void Process() = 0;
};

class Installer : public platform::Component, public IInstaller {};

}  // namespace Velbrook
