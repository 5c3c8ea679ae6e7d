#include "engine/DiscountPatternRows.h"

#include "config/MyConfig.h"
#include "engine/BillTotals.h"
#include "engine/LineEdits.h"
#include "engine/uKV_DataModule.h"

#include <exception>
#include <stdexcept>

namespace DiscountPatternRows {

TPatternScope::TPatternScope(TDM& dm, std::initializer_list<TVirtualTable*> tables) : m_dm(dm), m_tables(tables)
{
    for (TVirtualTable* table : m_tables)
        table->DisableControls();
    m_dm.pbComputMode = true;
}

TPatternScope::~TPatternScope()
{
    for (TVirtualTable* table : m_tables)
        table->EnableControls();
    m_dm.pbComputMode = false;
}

void SumAfterFailure(TDM& dm, const char* operation)
{
    try {
        dm.vtb_DTLAfterPost();
    } catch (const std::exception& e) {
        LogOperationError(operation, e);
    }
}

bool IsPaymentKind(const QString& kind)
{
    return kind == kPaymentKind || kind == kVoucherKind;
}

void RemovePatternPayments(TDM& dm)
{
    TVirtualTable& sst = dm.vtb_SST;
    if (!sst.Active())
        return;
    for (const char* type : {"006", "010", "007"}) {
        sst.SetFiltered(false);
        while (sst.Locate(QStringLiteral("TYPE"), QString::fromLatin1(type))) {
            if (!dm.DelSST(IntOf(sst, "SEQ")))
                throw std::runtime_error("a payment row of a pattern was not removed");
            sst.SetFiltered(false);
        }
    }
}

void BookPatternPayment(TDM& dm)
{
    TVirtualTable& dcm = dm.vtb_DCM;
    const QString kind = FieldOf(dcm, "DPGUBN").AsString();
    const bool eventCoupon = !FieldOf(dcm, "DPADNB").AsString().isEmpty();
    const QString type = eventCoupon ? QStringLiteral("010")
                                     : kind == kPaymentKind ? QStringLiteral("006") : QStringLiteral("007");
    const Currency amount = MoneyOf(dcm, "DPDAMT");
    const int count = IntOf(dcm, "DPCNT");
    const QString none;
    if (!dm.UpsertSST(type, QStringLiteral("1"), none, FieldOf(dcm, "DPBIGO").AsString(), none, none, none, none,
                      none, none, none, none, gConfig.CnUserID, none, amount, Currency(),
                      FieldOf(dcm, "DPDCRT").AsFloat(), count, 0, 0, 0, IntOf(dcm, "DPSEQ"), 0, true, false))
        throw std::runtime_error("the payment row of a pattern was not booked");
    if (kind == kVoucherKind)
        SetVoucherChange(dm, amount, count);
}

void SetVoucherChange(TDM& dm, Currency faceValue, int count)
{
    gi_change = 0;
    gi_chai = 0;
    if (faceValue != Currency(10000) && faceValue != Currency(5000))
        return;
    const Currency face = faceValue * count;
    gi_change = int((face - (face * 80 / 100).truncWon()).wholeWon());
    if (MoneyOf(dm.vtb_MST, "RECVAMT") < MoneyOf(dm.vtb_MST, "BILL_AMT"))
        gi_change = 0;
}

void AddLineShare(TDM& dm, int patternSeq, int itemIdx, const QString& itemCode, Currency share)
{
    TVirtualTable& dcd = dm.vtb_DCD;
    if (dcd.Locate(QStringLiteral("DISEQ;DIIDX"), QVariantList{patternSeq, itemIdx})) {
        dcd.Edit();
        FieldOf(dcd, "DI_TTL").SetAsCurrency(MoneyOf(dcd, "DI_TTL") + share);
        dcd.Post();
        return;
    }
    dcd.Append();
    FieldOf(dcd, "DISEQ").SetAsInteger(patternSeq);
    FieldOf(dcd, "DIIDX").SetAsInteger(itemIdx);
    FieldOf(dcd, "DIITNB").SetAsString(itemCode);
    FieldOf(dcd, "DI_TTL").SetAsCurrency(share);
    FieldOf(dcd, "DIDAMT").SetAsCurrency(Currency());
    FieldOf(dcd, "DIDCRT").SetAsFloat(0);
    FieldOf(dcd, "DITYPE").SetAsBoolean(false);
    dcd.Post();
}

} // namespace DiscountPatternRows
