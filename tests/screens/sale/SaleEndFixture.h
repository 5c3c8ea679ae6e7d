#pragma once
// The sale screen ready to end sales: the cash-page fixture, the native
// receiving procedure of the finished-sale batch, a receipt printer on a
// pseudo-terminal (the drawer's pulse lands there), scripted answers, and
// readers of the stored sale tables.
#include "SaleCashFixture.h"

#include "records/SaleBatchReceiver.h"
#include "devices/PrintSpool.h"
#include "devices/SerialTestDevices.h"

#include <memory>

inline const QByteArray kDrawerPulse("\x1b\x70\x00\x0a\x0a\x1b\x70\x01\x0a\x0a", 10);

class SaleEndTest : public SaleCashTest {
protected:
    void SetUp() override
    {
        SaleCashTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        RegisterSaleBatchReceiver();
        ASSERT_TRUE(pty_.valid());
        savedReceipt_ = gReceiptThread;
        receipt_ = std::make_unique<TMyPrintThread>(QStringLiteral("COM7"), 9600, true);
        gReceiptThread = receipt_.get();
        gConfig.localyn = QStringLiteral("1");
        gConfig.StartDate = QDateTime(QDate(2026, 12, 16), QTime(0, 0));
        gConfig.NextDayFlag = u'0';
        gConfig.CbSettle = false;
        gConfig.cashbillyn = false;
        gConfig.DispCountStock = false;
        gConfig.DispCountAmt = false;
        gConfig.SectionOn = false;
        gConfig.AlwaysCustCount = false;
        gConfig.PrBakeryKitchen = false;
        Sale().END_DOBCHK = 0;
        Sale().pbOnSst = false;
        Sale().edt_Pryamt = Currency();
        gConfig.PmsKAUG = true;   // right 5: payments
        ModalAnswers::Begin();    // the base set-up ended any script begun before it
    }

    void TearDown() override
    {
        gReceiptThread = savedReceipt_;
        receipt_.reset();
        SaleCashTest::TearDown();
    }

    // The complete button pressed as the cashier presses it.
    void Complete() { Sale().tib_Sst2MouseUp(Sale().tib_Sst2); }

    TRowSet Stored(const QString& sql)
    {
        return Online() ? HeadOffice(sql) : LocalRows(sql);
    }

    TRowSet HeadOffice(const QString& sql)
    {
        try {
            return DM->ServerQuery(sql, {});
        } catch (const std::exception& e) {
            ADD_FAILURE() << sql.toStdString() << ": " << e.what();
            return {};
        }
    }

    // Each stored sale as "type amount net vat" in the order of its number.
    QStringList Sales()
    {
        QStringList out;
        TRowSet rows = Stored(QStringLiteral("SELECT SHPNTY, SHAMT, SHGAMT, SHTAX FROM F4100 ORDER BY SHNUMB"));
        for (rows.First(); !rows.Eof(); rows.Next())
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(rows.FieldByName("SHPNTY").AsString())
                       .arg(rows.FieldByName("SHAMT").AsCurrency().wholeWon())
                       .arg(rows.FieldByName("SHGAMT").AsCurrency().wholeWon())
                       .arg(rows.FieldByName("SHTAX").AsCurrency().wholeWon());
        return out;
    }

    // Each stored payment row as "sale kind amount" by sale and row.
    QStringList StoredPayments()
    {
        QStringList out;
        TRowSet rows = Stored(QStringLiteral("SELECT SSNUMB, SSKYTY, SSAMT FROM F4102 ORDER BY SSNUMB, SSSEQ"));
        for (rows.First(); !rows.Eof(); rows.Next())
            out << QStringLiteral("%1 %2 %3")
                       .arg(rows.FieldByName("SSNUMB").AsInteger())
                       .arg(rows.FieldByName("SSKYTY").AsString())
                       .arg(rows.FieldByName("SSAMT").AsCurrency().wholeWon());
        return out;
    }

    int StoredLines() { return Stored(QStringLiteral("SELECT COUNT(*) AS N FROM F4101")).FieldByName("N").AsInteger(); }

    void GoOnline()
    {
        StartOnline();
        // The head office takes a sale only within a day of its business date.
        Home().clock.time = QDateTime(gConfig.StartDate.date(), QTime(10, 20, 30));
        gConfig.localyn = QStringLiteral("0");
        gConfig.CnChkSerIn = true;
        online_ = true;
    }
    bool Online() const { return online_; }

    // The bytes the receipt printer got, waiting for at least size of them.
    QByteArray Printed(qsizetype size) { return pty_.readAtLeast(size, 5000); }
    // What the receipt printer got once its thread had time to print.
    QByteArray PrintedSoFar()
    {
        QTest::qWait(300);
        pty_.readAvailable();
        return pty_.received();
    }

    ModalAnswers::Script answers;

private:
    Pty pty_;
    PortAssignment com7_{QStringLiteral("COM7"), pty_.slave()};
    std::unique_ptr<TMyPrintThread> receipt_;
    TMyPrintThread* savedReceipt_ = nullptr;
    bool online_ = false;
};
