/*
 * Supplies the destructor of the coin marker, which holds no data.
 */
#include "money/coin.h"

Coin::~Coin() = default;
