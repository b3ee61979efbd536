// A button that opens a web link.
#include "feedback/open_url_button_component.h"

#include "platform/links/web_link.h"
#include "platform/render/button.h"
#include "platform/scene/game_object.h"

namespace Snippets::Settings {

void OpenURLButtonComponent::Awake() {
  if (auto* button = gameObject()->GetComponent<platform::Button>())
    button->onClick.Subscribe([this] { platform::WebLinks::Current().Open(_url); }, this);
}

}  // namespace Snippets::Settings
