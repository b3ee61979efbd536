/*
 * Passes the block's value and its collection on to the pieces, then counts arrivals to know when
 * to hide the block.
 */
#include "money/money_block.h"

#include "money/money_block_element.h"
#include "platform/scene/game_object.h"

void MoneyBlock::Awake() {
  for (MoneyBlockElement* e : moneyElements) e->block = this;
  if (!moneyElements.empty()) moneyElements.back()->last = true;
}

void MoneyBlock::ResetPositions() {
  for (MoneyBlockElement* e : moneyElements) e->ResetPos();
}

void MoneyBlock::SetCost(int blockCost) {
  for (MoneyBlockElement* e : moneyElements) e->cost = blockCost;
}

int MoneyBlock::cost() const { return moneyElements.empty() ? 0 : moneyElements.back()->cost; }

void MoneyBlock::Sell() {
  // Set before the loop, so even an immediate arrival is counted.
  piecesInFlight_ = static_cast<int>(moneyElements.size());
  for (MoneyBlockElement* e : moneyElements) e->MoveToPlayer();
}

void MoneyBlock::PieceArrived() {
  // With three pieces, the third arrival hides the block.
  if (piecesInFlight_ > 0 && --piecesInFlight_ == 0) gameObject()->SetActive(false);
}
