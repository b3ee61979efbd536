// MoneyBlock: one block of money on the barn's stack, made of pieces that fly to the cloud when
// the block is collected. A block is worth one credit of its value however many pieces it has.
#pragma once

#include <vector>

#include "platform/scene/component.h"

class MoneyBlockElement;

class MoneyBlock : public platform::Component {
 public:
  // Editor-set, at least one.
  std::vector<MoneyBlockElement*> moneyElements;

  // Marks the last piece of the array (the one that credits) and tells every piece its block.
  void Awake() override;

  void ResetPositions();
  void SetCost(int blockCost);
  // The value the block credits (every piece holds it).
  int cost() const;
  // Sends every piece flying to the cloud.
  void Sell();

  // Called by each piece when it reaches the cloud. Once every piece of a collection has arrived
  // the block is hidden, which gives it back to the barn's pool.
  void PieceArrived();
  int piecesInFlight() const { return piecesInFlight_; }

 private:
  int piecesInFlight_ = 0;
};
