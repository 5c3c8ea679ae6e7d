#pragma once
// A terminal set to one card network whose simulator library (from the
// build's dll/) stands behind the network's entry, with a fake signature pad
// and a bill to pay. Request() goes through TDM::RequestApproval as the sale
// screen does.
#include "support/LocalTerminalTest.h"

#include "FakeSignPad.h"
#include "devices/VanLibraries.h"
#include "payment/uKV_SSTDataModule.h"
#include "shell/uKV_Common.h"
#include "support/TestPaths.h"

#include <dlfcn.h>

#include <vector>

class VanApprovalTest : public LocalTerminalTest {
protected:
    struct TEntryOf {
        const char* name;
        TVanEntry* target;
    };
    VanApprovalTest(QString van, QString library, std::vector<TEntryOf> entries)
        : van_(std::move(van)), libraryName_(std::move(library)), entries_(std::move(entries))
    {
    }

    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        library_ = dlopen(BuildPath((QStringLiteral("/dll/") + libraryName_).toUtf8().constData()).toLocal8Bit().constData(),
                          RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
        for (const TEntryOf& e : entries_) {
            saved_.push_back(*e.target);
            *e.target = dlsym(library_, e.name);
            ASSERT_NE(*e.target, nullptr) << e.name;
        }
        savedActive_ = gbActiveVAN;
        gbActiveVAN = true;
        savedCM_ = CM;
        cm_ = std::make_unique<TCM>(Home().Home());
        CM = cm_.get();
        savedDMSST_ = DMSST;
        DMSST = &dmsst_;
        InstallSignPad(&pad);
        gConfig.VANName[0] = van_;
        gConfig.VANNumber[0] = QStringLiteral("1234567");
        gConfig.CnUserID = QStringLiteral("100");
        gConfig.RegNo = QStringLiteral("1208800767");
        TVirtualTable& mst = DM->vtb_MST;
        mst.Append();
        mst.FieldByName("FL_NO").SetAsInteger(1);
        mst.FieldByName("TBL_NO").SetAsInteger(1);
        mst.Post();
    }
    void TearDown() override
    {
        if (cm_) {
            InstallSignPad(nullptr);
            DMSST = savedDMSST_;
            CM = savedCM_;
            cm_.reset();
            gbActiveVAN = savedActive_;
        }
        for (std::size_t i = 0; i < saved_.size(); ++i)
            *entries_[i].target = saved_[i];
        if (library_)
            dlclose(library_);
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
    void* Library() const { return library_; }

    FakePad pad;
    QString message;

private:
    QString van_;
    QString libraryName_;
    std::vector<TEntryOf> entries_;
    std::vector<TVanEntry> saved_;
    void* library_ = nullptr;
    bool savedActive_ = false;
    TCM* savedCM_ = nullptr;
    std::unique_ptr<TCM> cm_;
    TDMSST dmsst_;
    TDMSST* savedDMSST_ = nullptr;
};
