#pragma once
// A small bill in the in-memory sale tables of a data module, with every
// record kind of the finished-sale text, for the tests of the text and of
// storing it; and a plain reader of the text's records.
#include "engine/uKV_DataModule.h"
#include "platform/VirtualTable.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <utility>

using TRowValues = std::initializer_list<std::pair<const char*, QVariant>>;

inline void SetValues(TVirtualTable& t, TRowValues values)
{
    for (const auto& [name, value] : values)
        t.FieldByName(name).SetValue(value);
}

// Appends one row and posts it.
inline void AddRow(TVirtualTable& t, TRowValues values)
{
    t.Append();
    SetValues(t, values);
    t.Post();
}

// Changes the current row (the header: appended when there is none).
inline void EditRow(TVirtualTable& t, TRowValues values)
{
    if (t.IsEmpty())
        t.Append();
    else
        t.Edit();
    SetValues(t, values);
    t.Post();
}

// Opens the bill's tables without the handlers OpenVTables may wire, so
// that the values a test sets are the values the text is made of.
inline void OpenBillTables(TDM& dm)
{
    for (TVirtualTable* t : {&dm.vtb_MST, &dm.vtb_DTL, &dm.vtb_SST, &dm.vtb_MMO, &dm.vtb_ORD, &dm.vtb_DCM,
                             &dm.vtb_DCD, &dm.VTB_F4400, &dm.vtb_preMST})
        if (!t->Active())
            t->Open();
}

inline QDateTime At(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

constexpr int kLine1 = 120304001;
constexpr int kLine2 = 120305002;

// The bill's pattern as one not issued before: tests that store the same
// bill again and again (an issued coupon pays one bill only).
inline void MakePatternPlain(TDM& dm)
{
    EditRow(dm.vtb_DCM, {{"TIHATY", ""}, {"TISEQ", 0}});
}

// Two lines (one weighed), a discount share and a memo of the first line, a
// memo of the whole bill, a cash, a card and a coupon payment and an order
// deposit, a delivery order and an applied pattern; a member on the bill.
inline void FillSmallBill(TDM& dm)
{
    OpenBillTables(dm);
    EditRow(dm.vtb_MST, {{"FL_NO", 1}, {"TBL_NO", 5}, {"MBR_PK", "M0000001"}, {"CUST_TYPE", "01"},
                         {"CUST_YEARS", "02"}, {"CUST_CNT", 2}, {"CUST_CNT2", 1}, {"CUST_CNT3", 0},
                         {"TTAMT", "13636.5"}, {"VTAMT", "1363.5"}, {"BILL_AMT", "15000"}, {"NVAMT", "0"},
                         {"DCAMT", "1000"}, {"SVAMT", "0"}, {"PTNSUM", "500"}, {"RECVAMT", "20000"},
                         {"ORAMT", "3000"}, {"CHAMT", "5000"}, {"RTAMT", "0"}, {"PTSUM", 150},
                         {"POINT", 1000}, {"PTEXT", "1150"}, {"PPEXT", "0"}, {"STEXT", "0"},
                         {"SALE_SDT", At(2024, 5, 1, 12, 3, 4)}, {"SALE_EDT", At(2024, 5, 1, 12, 45, 9)},
                         {"OG_NUMB", 0}});

    AddRow(dm.vtb_SST, {{"SEQ", 1}, {"TYPE", "001"}, {"COMPUT_ON", true}, {"SSTYPE", "1"}, {"AMOUNT", 10000},
                        {"DCRATIO", 0.0}, {"ADNB", "1001"}});
    AddRow(dm.vtb_SST, {{"SEQ", 2}, {"TYPE", "003"}, {"COMPUT_ON", true}, {"SSTYPE", "1"}, {"AMOUNT", 10000},
                        {"CARD_NO", "9410-1234-5678-9012=2512"}, {"SSTDATE", "20240501"}, {"CARDAVIL", "2512"},
                        {"DVDT", 3}, {"APPROVAL_NO", "12345678"}, {"MDC_CODE", "01"}, {"RTC_CODE", "02"},
                        {"MDC_NAME", "신한"}, {"RTC_NAME", "신한카드"}, {"VANNM", "KSVAN"}, {"ADNB", "1001"},
                        {"QTY", 1}});
    AddRow(dm.vtb_SST, {{"SEQ", 3}, {"TYPE", "007"}, {"COMPUT_ON", false}, {"SSTYPE", "1"}, {"AMOUNT", 1000},
                        {"DCRATIO", -10.5}, {"CARD_NO", "쿠폰"}, {"ADNB", "1001"}, {"QTY", 1},
                        {"BARCODE", "CPN'1"}, {"PTNSEQ", 3}});
    AddRow(dm.vtb_SST, {{"SEQ", 4}, {"TYPE", "998"}, {"COMPUT_ON", false}, {"SSTYPE", "1"}, {"AMOUNT", 3000},
                        {"ADNB", "1001"}});

    AddRow(dm.vtb_DTL, {{"ITEM_IDX", kLine1}, {"ITEM_SEQ", 1}, {"ITEM_CODE", "000101"}, {"ITEM_QTY", 2.0},
                        {"ITEM_PRICE", "5000"}, {"ITEM_PRICE1", "5000"}, {"ITEM_PRICE2", "5500"},
                        {"ITEM_PRICE3", "50"}, {"SLAMT", "8181.8182"}, {"VTAMT", "818.1818"}, {"TTAMT", "9000"},
                        {"DC_AMT", "1000"}, {"SVAMT", "0"}, {"PTNDC", "500"}, {"VAT_ON", true},
                        {"COOKTYPE", "002"}, {"PT_ON", true}, {"PT_RATIO", 1.5}, {"PT_AMT", 135}});
    AddRow(dm.vtb_DTL, {{"ITEM_IDX", kLine2}, {"ITEM_SEQ", 2}, {"ITEM_CODE", "000202"}, {"imldan", "kg"},
                        {"ITEM_QTY", 1.5}, {"ITEM_PRICE", "4000"}, {"ITEM_PRICE1", "4000"}, {"SLAMT", "5454.5"},
                        {"VTAMT", "545.5"}, {"TTAMT", "6000"}, {"DC_AMT", "0"}, {"VAT_ON", true},
                        {"PT_ON", false}, {"PT_AMT", 60}, {"MEGU", "001"}});

    AddRow(dm.vtb_DCD, {{"DISEQ", 7}, {"DIITNB", "000101"}, {"DI_TTL", "500.7"}, {"DIIDX", kLine1}});
    AddRow(dm.vtb_MMO, {{"SEQ", 1}, {"CODE", "001"}, {"MMO", "덜 맵게"}, {"ITEM_IDX", kLine1}});
    AddRow(dm.vtb_MMO, {{"SEQ", 2}, {"CODE", ""}, {"MMO", "It's a birthday"}, {"ITEM_IDX", 0}});

    AddRow(dm.vtb_ORD, {{"CASHER", "1001"}, {"ONAME", "O'Neil"}, {"OTEL", "0212345678"}, {"OPHONE", "01012345678"},
                        {"DNAME", "김철수"}, {"DPHONE", "01098765432"}, {"DZIP", "06236"},
                        {"DADDR", "서울 강남구"}, {"SETT_CP", true}, {"TYPE", "2"}, {"TG_BUUT", "9999"},
                        {"RCDT", At(2024, 5, 1, 11, 0, 0)}, {"DDATE", At(2024, 5, 1, 18, 30, 0)}, {"RCCNT", 4},
                        {"RCTARGET", "T5"}, {"RCCHILD", false}, {"RCALARM", 30}, {"MMO", "문 앞"}});

    AddRow(dm.vtb_DCM, {{"SEQ", 1}, {"DPSEQ", 7}, {"DPBIGO", "생일 할인"}, {"DPDAMT", "500"}, {"DPDCRT", 0.0},
                        {"DC_TOTAL", "450"}, {"DPCNT", 1}, {"TIHATY", "001"}, {"TISEQ", 12}});
}

// The records of a text: "MS|$..." and each "|:TAG|$..." as {tag, values}.
// Values are split at every ",", so a test's own texts hold no comma.
struct TBillTextRecord {
    QString tag;
    QStringList values;
};

inline QList<TBillTextRecord> BatchRecords(const QString& text)
{
    QList<TBillTextRecord> out;
    for (const QString& part : text.split(QStringLiteral("|:"))) {
        const qsizetype sep = part.indexOf(QStringLiteral("|$"));
        if (sep < 0)
            return {};
        out << TBillTextRecord{part.left(sep), part.mid(sep + 2).split(u',')};
    }
    return out;
}

// The tags in order, "MS SS DT ...".
inline QString BatchTags(const QString& text)
{
    QStringList tags;
    for (const TBillTextRecord& r : BatchRecords(text))
        tags << r.tag;
    return tags.join(u' ');
}
