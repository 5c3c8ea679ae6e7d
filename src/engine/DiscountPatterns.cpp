// The list of patterns applied to the bill (vtb_DCM): adding and removing
// units of a pattern or a member's coupon, with the pattern's limits.
#include "engine/DiscountPatternRows.h"
#include "engine/LineEdits.h"
#include "engine/uKV_DataModule.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"

#include <exception>

using namespace DiscountPatternRows;

namespace {

// The pattern fields a vtb_DCM row copies from vtb_PtnM when it is added.
const char* const kPatternFields[] = {"DPSEQ", "DPBIGO", "DPDAMT", "DPDCRT", "DPAMT", "DPMESU", "DPDOFL",
                                      "DPDCFL", "DPGUBN", "DPDTL", "DPSDFL", "DPNDMT", "DPADNB"};

// The limits of a pattern checked against n units on this bill: the greatest
// count, then the least undiscounted amount and the least bill amount per
// unit. 0 when n units may stand.
qint8 CountLimit(TVirtualTable& pattern, int n)
{
    const int most = IntOf(pattern, "DPMESU");
    if (most > 0 && most < n)
        return -1;
    return 0;
}

qint8 AmountLimits(TVirtualTable& pattern, TVirtualTable& header, int n)
{
    const Currency undiscounted = MoneyOf(pattern, "DPNDMT");
    if (undiscounted > Currency() && undiscounted * n > MoneyOf(header, "NDCAMT"))
        return -6;
    const Currency least = MoneyOf(pattern, "DPAMT");
    if (least > Currency() && least * n > MoneyOf(header, "BILL_AMT"))
        return -7;
    return 0;
}

// RecNo of the vtb_DCM row of the pattern and coupon; 0 when there is none.
// A coupon value that was never set reads as empty text or 0.
int FindApplied(TVirtualTable& dcm, int aDcSeq, const QString& aHaty, const QString& aBuut, const QString& aDate,
                int aSeq)
{
    const int count = dcm.RecordCount();
    for (int recNo = 1; recNo <= count; ++recNo) {
        const TRecordView r = dcm.RecordView(recNo);
        if (r.AsInteger(QStringLiteral("DPSEQ")) == aDcSeq && r.AsString(QStringLiteral("TIHATY")) == aHaty
            && r.AsString(QStringLiteral("TIBUUT")) == aBuut && r.AsString(QStringLiteral("TIDATE")) == aDate
            && r.AsInteger(QStringLiteral("TISEQ")) == aSeq)
            return recNo;
    }
    return 0;
}

bool HasStandAlonePattern(TVirtualTable& dcm)
{
    const int count = dcm.RecordCount();
    for (int recNo = 1; recNo <= count; ++recNo) {
        if (!dcm.RecordView(recNo).AsBoolean(QStringLiteral("DPDOFL")))
            return true;
    }
    return false;
}

} // namespace

qint8 TDM::RegDcSales(int aDcSeq, int aDcCnt, int aSeq, const QString& aBuut, const QString& aDate,
                      const QString& aHaty)
{
    vtb_PtnM.SetFiltered(false);
    if (!vtb_PtnM.Locate(QStringLiteral("DPSEQ"), aDcSeq))
        return -10;
    vtb_DCM.SetFiltered(false);
    if (const int found = FindApplied(vtb_DCM, aDcSeq, aHaty, aBuut, aDate, aSeq)) {
        vtb_DCM.SetRecNo(found);
        const int n = IntOf(vtb_DCM, "DPCNT") + aDcCnt;
        if (aDcCnt <= 0) {
            if (n > 0) {
                vtb_DCM.Edit();
                FieldOf(vtb_DCM, "DPCNT").SetAsInteger(n);
                vtb_DCM.Post();
            } else {
                DelDcSales();
            }
            return 0;
        }
        if (const qint8 refused = CountLimit(vtb_DCM, n))
            return refused;
        if (const qint8 refused = AmountLimits(vtb_DCM, vtb_MST, n))
            return refused;
        vtb_DCM.Edit();
        FieldOf(vtb_DCM, "DPCNT").SetAsInteger(n);
        vtb_DCM.Post();
        return 0;
    }

    // Beside other patterns only where both may; not checked for product
    // coupons (the work copy holds the lines they are for).
    const bool wholeBill = vtb_DSV.IsEmpty();
    if (aDcCnt < 1)
        return -5;
    if (const qint8 refused = CountLimit(vtb_PtnM, aDcCnt))
        return refused;
    if (!FieldOf(vtb_PtnM, "DPDOFL").AsBoolean() && !vtb_DCM.IsEmpty() && wholeBill)
        return -2;
    if (const qint8 refused = AmountLimits(vtb_PtnM, vtb_MST, aDcCnt))
        return refused;
    if (wholeBill && HasStandAlonePattern(vtb_DCM))
        return -3;

    QVariant option;
    if (!FieldOf(vtb_PtnM, "DPDCFL").AsBoolean() && MoneyOf(vtb_MST, "DCAMT") > Currency()) {
        switch (PosDialog(QStringLiteral("제품 할인 내역이 존재합니다. 쿠폰 할인 적용 방법을 골라주세요."), dtCpn)) {
        case mrYes:
            option = 0;
            break;
        case mrOk:
            option = 1;
            break;
        case mrNo:
            return -4;
        default:
            return 1;
        }
    }
    const int seq = vtb_DCM.RecordCount() + 1;
    vtb_DCM.Append();
    FieldOf(vtb_DCM, "SEQ").SetAsInteger(seq);
    for (const char* name : kPatternFields)
        FieldOf(vtb_DCM, name).SetValue(FieldOf(vtb_PtnM, name).Value());
    FieldOf(vtb_DCM, "DPCNT").SetAsInteger(aDcCnt);
    FieldOf(vtb_DCM, "DC_TOTAL").SetAsCurrency(Currency());
    FieldOf(vtb_DCM, "DPOPTN").SetValue(option);
    FieldOf(vtb_DCM, "DPON").SetAsBoolean(false);
    FieldOf(vtb_DCM, "DPOCNT").SetAsInteger(0);
    FieldOf(vtb_DCM, "TIBUUT").SetAsString(aBuut);
    FieldOf(vtb_DCM, "TIDATE").SetAsString(aDate);
    FieldOf(vtb_DCM, "TIHATY").SetAsString(aHaty);
    FieldOf(vtb_DCM, "TISEQ").SetAsInteger(aSeq);
    vtb_DCM.Post();
    return 0;
}

bool TDM::DelDcSales()
{
    try {
        if (!vtb_DCM.Active() || vtb_DCM.IsEmpty())
            return false;
        const int seq = IntOf(vtb_DCM, "SEQ");
        const bool filtered = vtb_DCM.Filtered();
        vtb_DCM.SetFiltered(false);
        vtb_DCM.Delete();
        CloseNumberGap(vtb_DCM, QStringLiteral("SEQ"), seq);
        vtb_DCM.Locate(QStringLiteral("SEQ"), seq);
        vtb_DCM.SetFiltered(filtered);
        return true;
    } catch (const std::exception& e) {
        LogOperationError("TDM.DelDcSales", e);
        return false;
    }
}
