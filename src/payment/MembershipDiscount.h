#pragma once
// The mobile-carrier membership discount's own line table (vtb_KTFDT) beside
// the bill's lines: the units the cashier picks move out of the bill into it,
// the discount is spread over them, and after the network's answer they go
// back, discounted or not. No screen: the membership window drives it.
#include "platform/Currency.h"
#include "platform/VirtualTable.h"

#include <QChar>

class TMembershipDiscount {
public:
    // `bill` is the bill's line table (TDM::vtb_DTL), open.
    explicit TMembershipDiscount(TVirtualTable& bill);

    // The discount table: 62 fields, whole quantities; every post runs
    // vtb_KTFDTBeforePost.
    TVirtualTable vtb_KTFDT;

    // Moves of the current line of the source. aItemIdx below 0: every line;
    // 0: the line whole; above 0: one step (JOINITEM_CODE units, or 1). The
    // set-aware forms (PartToDtl, DtlToPart) move a set child with its parent
    // and every child of that parent. A weighed bill line (a quantity with a
    // fraction) is refused with a message and false. A failure is logged
    // ("TDM.PartToDtl Error:", "TDM.PartToDtlA Error:", "TDM.DtlToPart
    // Error:") and answers false; what moved before it stays moved.
    bool PartToDtl(int aItemIdx);
    bool PartToDtlA(int aItemIdx);
    bool DtlToPart(int aItemIdx);
    bool DtlToPartA(int aItemIdx);
    // Every line back into the bill and the table emptied: with its discount
    // (joining a bill line only of the same ITEM_IDX and discount), or
    // without (joining any bill line of the same ITEM_IDX).
    void DTLAllTableGO();
    void DTLAllTableBackGO();

    // Spreads a per-unit discount, an amount shared by value, or a rate over
    // the discountable, uncancelled lines of the table (abSide is not read).
    // False when the table is empty, and after a logged failure ("TDM.
    // DiscountItems Error:", e.g. an amount with no discountable line).
    bool DiscountItems(Currency acUnit, Currency acAmount, double afRatio, bool abSide);
    // Whether a line of the table may take a discount (not cancelled, DCP_ON).
    bool HasDiscountableLine();
    // The line calculation of the table's current row (its before-post).
    void vtb_KTFDTBeforePost(TVirtualTable& table);

    // The move buttons' bookkeeping around one-unit moves: the work values
    // below follow the moves as the window shows them.
    void MoveInOneUnit();   // into the table
    void MoveBackOneUnit(); // back into the bill

    // The store of company "0035", store "0005" discounts fixed amounts.
    static bool FixedAmountStore();
    // The basis "1" discount, "2" VIP, "3" both: sets D and V and spreads them.
    void SamRadioButton(QChar basis);
    // The amount the discount approval (request 11) asks for with D as given.
    Currency DiscountRequestAmount(QChar basis, Currency discount) const;

    Currency ListTotal() const { return edit9_; }      // T at the last move (Edit1, Edit9)
    Currency ShownTotal() const { return ktfTotal_; }  // edt_KtfTotal
    Currency LowestPrice() const { return lc1; }       // L (Edit5)
    int ItemCount() const { return edit10_; }          // N (Edit10)
    void SetItemCount(int n) { edit10_ = n; }
    Currency DcMoney;   // D, edt_DcMoney
    Currency VipPoint;  // V, edt_VipPoint

private:
    Currency TableTotal();   // Σ TTAMT, cut to whole won; leaves the table on its last line
    void RefreshTotals();
    Currency lc1;
    Currency edit9_;
    Currency ktfTotal_;
    int edit10_ = 1;
    TVirtualTable& bill_;
};
