#pragma once
// Forced card records: a card payment approved on a backup terminal, kept as
// a payment row "003" of kind "2" (no online approval) with the card number
// masked.
#include "platform/Currency.h"

#include <QString>

namespace ForcedCard {

// Books the forced row for the card number, the issuer's name and the card
// amount; false when TDM::UpsertSST did not write it.
bool Book(const QString& cardNo, const QString& issuer, Currency amount);
// Removes every forced row (SSTYPE "2") of the bill, whatever its type.
void DropAll();

} // namespace ForcedCard
