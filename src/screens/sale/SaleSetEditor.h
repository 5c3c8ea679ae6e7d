#pragma once
// The set editor of the sale screen (command 812): the set's name, price and
// choice groups on the amount page, its buttons on the function pages, and
// the guide over the menu. Staff choose a set item on the menu, pick one of
// its groups (its components become the bill's lines), change the lines
// with the menu and the line keys, and store the set ("세트저장"): the
// local item master keeps it (localdb/SetMenuStore.h).
#include "screens/sale/u601_Sale.h"

class TTouchButton;

namespace SaleSetEditor {

// 812: opens the editor (with the item-master right of 825).
TF601_Sale::TRun Open(TF601_Sale& sale);

// The editor's buttons (line keys 701-704, 1101-1110, 1201, 1202 and the
// guide's 1301-1303); each logs "F601_Sale:" and its caption.
void ButtonClick(TF601_Sale& sale, TTouchButton& button);

// An item press while the editor waits for the set to edit: the item
// becomes that set (true); any other press sells as usual (false).
bool ChooseSet(TF601_Sale& sale, const QString& code);

}  // namespace SaleSetEditor
