// Injector: hands the items of the injection list to a system's declared fields by type. For each
// field every item is tried in list order; an item whose class is the field's type or derives
// from it is stored, so the last compatible item wins.
#pragma once

#include <vector>

#include "framework/data/injectable.h"

namespace Velbrook {

class Injector {
 public:
  explicit Injector(const std::vector<IInjectable*>& items) : items_(items) {}

  template <class T>
  void Field(T*& field) {
    for (IInjectable* item : items_)
      if (auto* t = dynamic_cast<T*>(item)) field = t;
  }

 private:
  const std::vector<IInjectable*>& items_;
};

}  // namespace Velbrook
