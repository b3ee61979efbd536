// OpenURLButtonComponent: opens a web link when the button on its own object is pressed.
#pragma once

#include <string>

#include "platform/scene/component.h"

namespace Snippets::Settings {

class OpenURLButtonComponent : public platform::Component {
 public:
  std::string _url;  // editor-set: the link to open

  // Adds the press listener to the button on the component's object.
  void Awake() override;
};

}  // namespace Snippets::Settings
