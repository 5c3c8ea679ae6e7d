/*
 * Puts one known member into both databases and one row on the bill, so that a test can drive the
 * member desk's handlers directly and read the outcome from DM and the tables. A test calls Open
 * first, since Page, Click, Attach and Close all work on the desk it creates. That one desk object
 * lives until TearDown and carries its state from one opening to the next. The sale and payment
 * helpers write straight to the database of the path they are given, whichever path the desk is
 * using.
 */
#pragma once
// The member desk on a whole terminal (BusinessDayTest: the local database
// and the head-office stand-in on a loopback port, both on the test's
// engine), with a bill header row and a test member on both sides:
// 00000077 박바다, mobile 010-1234-5678, barcode 7700000000001.
#include "screens/members/u626_Member.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "shell/BusinessDayTest.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

#include <iostream>
#include <memory>

class MemberDeskTest : public BusinessDayTest {
protected:
    void SetUp() override
    {
        BusinessDayTest::SetUp();
        // The base may skip the test or fail, and a return there ends only its own SetUp, so its
        // state is asked here before DM is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(DM->OpenVTables());
        DM->vtb_MST.Append();
        DM->vtb_MST.Post();
        // The row is the same on both sides, so a test can switch paths and expect the same
        // member.
        for (QSqlDatabase db : {HeadDb(), LocalDb()})
            Exec(db, QStringLiteral("INSERT INTO F0100 (ABCMCD, ABBUUT, ABADNB, ABNAME, ABMOBI, ABBAR, ABZIP, ABADDR, "
                                    "ABPJAN, ABSJAN, ABMJAN, ABUSFL, ABJUJI) VALUES ('9999', '9999', '00000077', "
                                    "'박바다', '010-1234-5678', '7700000000001', '123456', '서울', 0, 0, 0, 0, '9999')"));
        gConfig.CnUserName = QStringLiteral("김직원");
    }

    void TearDown() override
    {
        if (HasFailure())
            std::cerr << "The daily log:\n" << Home().Log().toStdString();
        // The desk is destroyed before the base takes down what it was set up with.
        desk.reset();
        BusinessDayTest::TearDown();
    }

    void Open()
    {
        if (!desk)
            desk = std::make_unique<TF626_Member>();
        desk->show();
    }

    void Close()
    {
        // No answer is queued here, so a test still holding an edit closes the desk through
        // TavroTrnBtn3Click with its own script.
        ModalAnswers::Script script;
        desk->TavroTrnBtn3Click();
        desk->hide();
    }

    void Page(int page) { desk->TavroImgBtnMouseUp(desk->pageButtons[page]); }
    void Click(TTavroImgBtn* b) { desk->TavroImgBtnClick(b); }

    // Attaches the member as the grid does after a search by number.
    void Attach(const QString& key)
    {
        ASSERT_TRUE(DM->FindCustomer(key, 3));
        desk->SyncSearchResult();
        desk->tgd_FindMemberMouseUp();
        // A failed assertion leaves only this helper; the calling test runs on.
        ASSERT_EQ(BillMember(), key);
    }

    static QString BillMember() { return DM->vtb_MST.FieldByName(QStringLiteral("MBR_PK")).AsString(); }

    // A stored sale of the test member (terminal 99 unless told).
    void AddMemberSale(TPath path, int number, const QString& date, const QString& kind, int amount,
                       int prepayLeft, int owed, const QString& terminal = QStringLiteral("99"))
    {
        // SHYBAR is joined from date, terminal and number: sale 1 of 20130501 at terminal 99 gets
        // 20130501991.
        Exec(PathDb(path),
             QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHTIME, SHYBAR, SHPNTY, SHAMT, "
                            "SHADNB, SHJPOI, SHSJAN, SHMJAN) VALUES ('9999', '9999', ?, ?, ?, '101500', ?, ?, ?, "
                            "'00000077', 10, ?, ?)"),
             {terminal, date, number, date + terminal + QString::number(number), kind, amount, prepayLeft, owed});
    }

    void AddPayment(TPath path, int number, const QString& date, int seq, const QString& kind, int amount)
    {
        Exec(PathDb(path),
             QStringLiteral("INSERT INTO F4102 (SSCMCD, SSBUUT, SSPOID, SSDATE, SSNUMB, SSSEQ, SSKYTY, SSAMT) "
                            "VALUES ('9999', '9999', '99', ?, ?, ?, ?, ?)"),
             {date, number, seq, kind, amount});
    }

    std::unique_ptr<TF626_Member> desk;
};
