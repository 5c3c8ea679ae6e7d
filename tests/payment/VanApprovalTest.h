#pragma once
// A terminal set to one card network whose simulator library (from the
// build's dll/) stands behind the network's entry, with a fake signature pad
// and a bill to pay. Request() goes through TDM::RequestApproval as the sale
// screen does.
#include "support/LocalTerminalTest.h"

#include "VanSimulator.h"
#include "payment/ApprovalSteps.h"

#include <vector>

class VanApprovalTest : public LocalTerminalTest {
protected:
    using TEntryOf = TVanSimulator::TEntryOf;
    VanApprovalTest(QString van, QString library, std::vector<TEntryOf> entries)
        : van_(std::move(van)), libraryName_(std::move(library)), entries_(std::move(entries))
    {
    }

    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(simulator_.Load(van_, libraryName_, entries_, Home().Home()));
        gConfig.CnUserID = QStringLiteral("100");
        TVirtualTable& mst = DM->vtb_MST;
        mst.Append();
        mst.FieldByName("FL_NO").SetAsInteger(1);
        mst.FieldByName("TBL_NO").SetAsInteger(1);
        mst.Post();
    }
    void TearDown() override
    {
        ForgetUnresolved();   // requests left unresolved belong to this test's network
        simulator_.Unload();
        LocalTerminalTest::TearDown();
    }

    bool Request(qint8 kind, int amount, const QString& card, bool noSign = true, const QString& approval = {},
                 const QString& date = {}, const QString& month = QStringLiteral("00"), const QString& tp = {},
                 int vat = 0)
    {
        message.clear();
        return DM->RequestApproval(kind, Currency(amount), Currency(vat), card, month, approval, date, QString(), tp,
                                   noSign, QDateTime(QDate(2026, 12, 16), QTime(14, 5, 9)), message);
    }

    TRecordView LastRow() { return DM->vtb_SST.RecordView(DM->vtb_SST.RecordCount()); }

    // No log line holds the number of a card the test used.
    void ExpectNoCardNumberLogged(const QStringList& numbers)
    {
        for (const QString& line : LogLines())
            for (const QString& number : numbers)
                EXPECT_FALSE(line.contains(number)) << line.toStdString();
    }

    // The simulator library, open for the test.
    void* Library() const { return simulator_.Library(); }

    TVanSimulator simulator_;
    FakePad& pad = simulator_.pad;
    QString message;

private:
    QString van_;
    QString libraryName_;
    std::vector<TEntryOf> entries_;
};
