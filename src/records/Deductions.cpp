#include "records/Deductions.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"

namespace {

struct TDeductionRow {
    const char* type;
    const char* label;
    const char* mark;   // the receivable mark, or none
};

TDeductionRow RowOf(TDeduction kind)
{
    switch (kind) {
    case TDeduction::Prepay:
        return {"008", "선입금", ""};
    case TDeduction::PaidIn:
        return {"014", "미수입금", "미수입금"};
    case TDeduction::OnAccount:
        break;
    }
    return {"009", "미수처리", "미수처리"};
}

} // namespace

bool BookDeduction(TDM& dm, TDeduction kind, Currency amount)
{
    const TDeductionRow row = RowOf(kind);
    const QString mark = QString::fromUtf8(row.mark);
    if (!mark.isEmpty() && gConfig.ptStatue_stock == mark)
        gConfig.ptStatue_stock.clear();
    const bool booked = dm.UpsertSST(QLatin1String(row.type), QStringLiteral("1"), QString(),
                                     QString::fromUtf8(row.label), QString(), QString(), QString(), QString(),
                                     QString(), QString(), QString(), QString(), gConfig.CnUserID, QString(), amount,
                                     Currency(), 0, 1, 0, 0, 0, 0, 0, true, false);
    if (booked && !mark.isEmpty() && amount != Currency())
        gConfig.ptStatue_stock = mark;
    return booked;
}
