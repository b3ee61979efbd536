/*
 * Follows the installer's refusal flag and switches the line only when it changes; no installer
 * counts as no refusal.
 */
#include "framework/ui/save_notice.h"

#include "framework/installers/player_data_installer.h"
#include "platform/scene/game_object.h"

namespace Velbrook {

void SaveNotice::LateUpdate() {
  const bool refused = installer && installer->saveRefused();
  if (refused == shown_) return;
  shown_ = refused;
  if (line) line->SetActive(refused);
}

}  // namespace Velbrook
