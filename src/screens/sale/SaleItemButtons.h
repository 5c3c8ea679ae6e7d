#pragma once
// Item-button registration: while item_Reg is "itemreg", a press on an item
// button of an ordinary item (or on an empty one) opens the item register
// window instead of selling; its result changes the button's item or puts a
// new item at the button's position in the local item master, and the
// buttons are rebuilt. The mode ends after every result; a failed store
// keeps it on and says so.
class QString;
class TF601_Sale;

namespace SaleItemButtons {

// `code` is the button's item (empty for an empty button), `position` the
// position the button stands for. Always false: nothing was sold.
bool Register(TF601_Sale& sale, const QString& code, int position);

}  // namespace SaleItemButtons
