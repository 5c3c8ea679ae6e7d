// The pads' next key: the current edit passes to the next edit of its page,
// some with a suggested amount. Edits of pages built elsewhere are found by
// object name; where the next edit does not exist the current one stays.
#include "screens/sale/u601_Sale.h"

#include "engine/uKV_DataModule.h"
#include "platform/TextHelpers.h"

#include <QLineEdit>

namespace {

// What the next key writes into the edit it moves to. Unchanged keeps the text already there, the
// other three replace it with an amount worked out when the key is pressed.
enum class TNextText { Unchanged, StockPlusBill, Receivable, Bill };

struct TNextEdit {
    int tag;
    const char* next;
    TNextText text;
};

// A tag without a row here, such as 2005, has no next edit: the current one is only focused and
// selected again.
constexpr TNextEdit kNextEdits[] = {
    {1001, "edt_CardNo", TNextText::Unchanged},
    {1002, "edt_Tel", TNextText::Unchanged},
    {1003, "edt_RecvAmt", TNextText::Unchanged},
    {1004, "edt_CashCust", TNextText::Unchanged},
    {1005, "edt_TrimAmt", TNextText::Unchanged},
    {1007, "edt_CardInfo", TNextText::Unchanged},
    {1008, "edt_CardAmt", TNextText::Unchanged},
    {1009, "edt_DcItem", TNextText::Unchanged},
    {1010, "edt_DCAmount", TNextText::Unchanged},
    {1011, "edt_Ratio", TNextText::Unchanged},
    {2001, "edt_Prepay1", TNextText::StockPlusBill},
    {2002, "edt_Stock1", TNextText::Receivable},
    {2003, "edt_StockIn1", TNextText::Bill},
    {2004, "edt_CuttedAmt", TNextText::Unchanged},
    {2006, "edt_Point", TNextText::StockPlusBill},
};

Currency HeaderAmount(const char* field)
{
    return DM->vtb_MST.FieldByName(QLatin1String(field)).AsCurrency();
}

} // namespace

void TF601_Sale::PadNextKey()
{
    if (!edt_Curr1 || !edt_Curr1->isVisible())
        return;
    const int tag = EditTag(edt_Curr1);
    for (const TNextEdit& rule : kNextEdits) {
        if (rule.tag != tag)
            continue;
        auto* next = findChild<QLineEdit*>(QLatin1String(rule.next));
        // Leaves before any amount is written, so edt_Curr1 never points at a missing edit.
        if (!next)
            break;
        const auto* stock = findChild<QLineEdit*>(QStringLiteral("edt_Stock1"));
        // Typed stock counts as zero when edt_Stock1 is missing. With 5,000 typed and a bill of
        // 12,000, StockPlusBill suggests 17,000.
        const Currency typedStock = stock ? StrCmInt(stock->text()) : Currency();
        switch (rule.text) {
        case TNextText::Unchanged:
            break;
        case TNextText::StockPlusBill:
            next->setText(IntCmStr(typedStock + HeaderAmount("BILL_AMT")));
            break;
        case TNextText::Receivable: {
            // The sign is dropped for the suggestion: a STOCK of -3,000 is shown as 3,000.
            const Currency receivable = HeaderAmount("STOCK");
            next->setText(IntCmStr(receivable < Currency() ? -receivable : receivable));
            break;
        }
        case TNextText::Bill:
            next->setText(IntCmStr(HeaderAmount("BILL_AMT")));
            break;
        }
        // The digit keys in TavroMouseUp type into edt_Curr1, so this assignment is what redirects
        // the pad.
        edt_Curr1 = next;
        break;
    }
    edt_Curr1->setFocus();
    edt_Curr1->selectAll();
}
