#pragma once
// A bill in memory for receipt tests (SaleTest: DM, fake clock, tables open),
// with the common module for the masked numbers, a store whose settings make
// a full receipt, and helpers that read a receipt as printer bytes.
#include "engine/SaleFixture.h"

#include "config/MyConfig.h"
#include "platform/CodePage.h"
#include "receipts/ReceiptFromBill.h"
#include "receipts/ReceiptStaff.h"
#include "platform/uKV_Common.h"

#include <QDateTime>

#include <memory>

class ReceiptTest : public SaleTest {
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        saved_ = gConfig;
        cm_ = std::make_unique<TCM>(gsHomeDir);
        CM = cm_.get();
        gConfig.StoreName = QStringLiteral("행복베이커리");
        gConfig.BranchName = QStringLiteral("본점");
        gConfig.PosID = QStringLiteral("99");
        gConfig.RegNo = QStringLiteral("1234567890");
        gConfig.CeoName = QStringLiteral("김대표");
        gConfig.StorePhone = QStringLiteral("02-123-4567");
        gConfig.Address = QStringLiteral("서울시 중구 세종대로 1");
        gConfig.LayerCount = 0;
        gConfig.PrBarcode = true;
        gConfig.PrPreview = false;
        gConfig.PrMessage1 = QStringLiteral("감사합니다. 또 오세요!");
        gConfig.PrMessage2.clear();
        gConfig.PrMessage3.clear();
        gConfig.PrMessage4.clear();
        gConfig.CnTempID.clear();
        gConfig.CnUserName = QStringLiteral("홍길동");
        gConfig.PcCash = 1;
        gConfig.PcCard = 2;
        gConfig.PcCashBill = 1;
        gConfig.PcOD = 1;
        gConfig.PcCardDirect = 3;
        gConfig.serviceitemprint = false;
        gConfig.SetCoursePrt_Flag = false;
        gConfig.SectionOn = false;
        pslAdnb.clear();
        pslName.clear();
        gs_jumu_sabun.clear();
        SetHeader({{"SALE_NO", "2612160099000123"}, {"SALE_EDT", QDateTime(QDate(2026, 12, 16), QTime(12, 34, 56))}});
    }

    void TearDown() override
    {
        CM = nullptr;
        cm_.reset();
        gConfig = saved_;
        SaleTest::TearDown();
    }

    static void SetHeader(const TFieldValues& values) { Put(DM->vtb_MST, values, false); }

    // The receipt's lines as the printer gets them: code page 949, CR LF.
    static QByteArray PrinterBytes(const QStringList& lines)
    {
        QByteArray bytes;
        for (const QString& line : lines)
            bytes += CodePage::toCp949(line) + "\r\n";
        return bytes;
    }

    static QStringList Lines(const QString& aType, bool simple = false, int pass = 0)
    {
        return ReceiptLines(ReceiptFromBill(*DM, aType, simple, pass).data);
    }

private:
    TMyConfig saved_;
    std::unique_ptr<TCM> cm_;
};
