#pragma once
// A terminal that stores finished sales through TDM::StoreSaleMst (locally,
// or at the head-office stand-in after Online()) and reads them back through
// the past-sale sets. Shared by the tests of the sets, of the reprint and of
// the past receipts screen.
#include "SaleBatchTextBill.h"

#include "support/LocalTerminalTest.h"
#include "records/SaleBatchReceiver.h"
#include "platform/uKV_Common.h"

#include <memory>

class PastSaleTest : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        RegisterSaleBatchReceiver();
        savedCM_ = CM;
        cm_ = std::make_unique<TCM>();
        CM = cm_.get();
        gConfig.StartDate = At(2024, 5, 1, 0, 0, 0);
        gConfig.CnUserID = QStringLiteral("1001");
        gConfig.CnUserName = QStringLiteral("홍길동");
        gConfig.CnTempID.clear();
        gConfig.localyn = QStringLiteral("0");
        gConfig.CnChkSerIn = false;
    }

    void TearDown() override
    {
        CM = savedCM_;
        cm_.reset();
        LocalTerminalTest::TearDown();
    }

    void Online()
    {
        StartOnline();
        online_ = true;
    }

    // A statement on the database the sales go to.
    void Stored(const QString& sql)
    {
        if (online_)
            Home().OnHeadOffice(sql);
        else
            Local(sql);
    }

    // Item names and a member where the list procedures look them up.
    void Masters()
    {
        Stored(QStringLiteral("INSERT INTO F0200 (IMCMCD, IMBUUT, IMITNB, IMNAME) VALUES "
                              "('9999', '9999', '000101', '아메리카노'), ('9999', '9999', '000202', '크루아상')"));
        Stored(QStringLiteral("INSERT INTO F0100 (ABCMCD, ABBUUT, ABADNB, ABNAME, ABMOBI, ABCARD) VALUES "
                              "('9999', '9999', 'M0000001', '김고객', '010-1234-5678', 'CARD123456')"));
    }

    // A plain bill: two VAT-included lines and the given payments (kind, amount).
    void PlainBill(std::initializer_list<std::pair<const char*, int>> payments, const QString& member = {})
    {
        DM->ItemClear(false, false);
        OpenBillTables(*DM);
        EditRow(DM->vtb_MST, {{"MBR_PK", member}, {"SALE_SDT", At(2024, 5, 1, 12, 3, 4)},
                              {"SALE_EDT", At(2024, 5, 1, 12, 45, 9)}, {"OG_NUMB", 0}});
        AddRow(DM->vtb_DTL, {{"ITEM_IDX", kLine1}, {"ITEM_SEQ", 1}, {"ITEM_CODE", "000101"},
                             {"ITEM_NAME", "아메리카노"}, {"ITEM_QTY", 2.0}, {"ITEM_PRICE", "4500"},
                             {"ITEM_PRICE1", "4500"}, {"VAT_ON", true}, {"INCVAT_ON", true}});
        AddRow(DM->vtb_DTL, {{"ITEM_IDX", kLine2}, {"ITEM_SEQ", 2}, {"ITEM_CODE", "000202"},
                             {"ITEM_NAME", "크루아상"}, {"ITEM_QTY", 1.0}, {"ITEM_PRICE", "3000"},
                             {"ITEM_PRICE1", "3000"}, {"VAT_ON", true}, {"INCVAT_ON", true}});
        int seq = 0;
        for (const auto& [kind, amount] : payments) {
            ++seq;
            if (QLatin1String(kind) == QLatin1String("003"))
                AddRow(DM->vtb_SST, {{"SEQ", seq}, {"TYPE", kind}, {"COMPUT_ON", true}, {"SSTYPE", "1"},
                                     {"AMOUNT", amount}, {"CARD_NO", "9410123456789012"}, {"SSTDATE", "20240501"},
                                     {"DVDT", 0}, {"APPROVAL_NO", "12345678"}, {"MDC_NAME", "신한"},
                                     {"ADNB", "1001"}, {"QTY", 1}});
            else
                AddRow(DM->vtb_SST, {{"SEQ", seq}, {"TYPE", kind}, {"COMPUT_ON", true}, {"SSTYPE", "1"},
                                     {"AMOUNT", amount}, {"ADNB", "1001"}});
        }
        DM->RefreshVTBS();
    }

    // Stores the bill in memory as a sale of aType; its receipt barcode.
    QString Store(const QString& aType = QStringLiteral("001"))
    {
        EXPECT_TRUE(DM->StoreSaleMst(aType, QStringLiteral("1001"), false)) << Home().Log().toStdString();
        return DM->vtb_MST.FieldByName("SALE_NO").AsString();
    }

    // The list of the business date, then every detail of its current row.
    void OpenAll(const TDM::TPastSaleSearch& search = {QStringLiteral("20240501"), {}, 0, {}})
    {
        DM->OpenPastSaleList(search);
        using R = TDM::TPastSaleRole;
        for (R role : {R::Dtl, R::Sst, R::Ord, R::Mmo, R::Dcm})
            DM->OpenPastSaleRows(role, DM->PastSaleKey());
    }

    TVirtualTable& Set(TDM::TPastSaleRole role) { return DM->PastSaleSet(role); }

    QStringList Column(TVirtualTable& t, const char* field)
    {
        QStringList out;
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName(QLatin1String(field)).AsString();
        t.First();
        return out;
    }

private:
    bool online_ = false;
    TCM* savedCM_ = nullptr;
    std::unique_ptr<TCM> cm_;
};
