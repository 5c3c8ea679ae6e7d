#pragma once
// A terminal with the head-office stand-in (BusinessDayTest) whose database
// holds a few stored sales of terminal 99 for the reports:
//   2013-05-01 (Wed) 09:30  sale 1: 2 아메리카노 (1001), 9,000 in cash
//   2013-05-02 (Thu) 10:15  sale 2: 3 소금빵 (3002), 9,000 by card
//   2013-05-02       11:10  sale 3: a return (010) of 1 아메리카노, -4,500 in cash
//   2013-05-02       11:30  sale 4: waste (004) of 2 크루아상 (3001), no payment
// on sale 2 a line of 1 김치찌개 (4001) taken back after its kitchen ticket
// (stored at 10:05), and two coupons: 2013-05-01 reason 002 (생일) open, 2013-05-02 reason 001 used.
#include "shell/BusinessDayTest.h"

class SalesFixture : public BusinessDayTest {
protected:
    void SetUp() override
    {
        BusinessDayTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Sale(QStringLiteral("20130501"), 1, QStringLiteral("093000"), QStringLiteral("001"), QStringLiteral("1001"), 2,
             9000, QStringLiteral("001"));
        Sale(QStringLiteral("20130502"), 2, QStringLiteral("101500"), QStringLiteral("001"), QStringLiteral("3002"), 3,
             9000, QStringLiteral("003"));
        Sale(QStringLiteral("20130502"), 3, QStringLiteral("111000"), QStringLiteral("010"), QStringLiteral("1001"), -1,
             -4500, QStringLiteral("001"));
        Sale(QStringLiteral("20130502"), 4, QStringLiteral("113000"), QStringLiteral("004"), QStringLiteral("3001"), 2, 0,
             QString());
        Exec(HeadDb(),
             QStringLiteral("INSERT INTO F4101 (SDCMCD, SDBUUT, SDPOID, SDDATE, SDNUMB, SDSEQ, SDITNB, SDQTY, SDPRC1, "
                            "SDGAMT, SDTAX, SDAMT, SDDAMT, SDSAMT, SDCUQY, SDCUAT, SDOCFL, SDLADT) "
                            "VALUES ('9999', '9999', '99', '20130502', 2, 2, '4001', -1, 9000, 0, 0, 0, 0, 0, 0, 0, 1, "
                            "'2013-05-02 10:05:00')"));
        Exec(HeadDb(),
             QStringLiteral("INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIBASA, TIAMT, TIDCRT, TIEDFL) "
                            "VALUES ('9999', '9999', '20130501', '001', 1, '002', 1000, 0, 0), "
                            "       ('9999', '9999', '20130502', '001', 2, '001', 0, 10, 1)"));
    }

    // One sale of one line and (unless `payment` is empty) one payment row.
    void Sale(const QString& date, int number, const QString& time, const QString& kind, const QString& item,
              int qty, int amount, const QString& payment)
    {
        const int tax = amount / 11;
        Exec(HeadDb(),
             QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHYEAR, SHMONTH, SHTIME, SHPNTY, "
                            "SHGAMT, SHTAX, SHAMT, SHDAMT, SHSAMT, SHCUAT, SHCCNT) "
                            "VALUES ('9999', '9999', '99', ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 1)"),
             {date, number, date.left(4), date.left(6), time, kind, amount - tax, tax, amount});
        Exec(HeadDb(),
             QStringLiteral("INSERT INTO F4101 (SDCMCD, SDBUUT, SDPOID, SDDATE, SDNUMB, SDSEQ, SDITNB, SDQTY, SDPRC1, "
                            "SDGAMT, SDTAX, SDAMT, SDDAMT, SDSAMT, SDCUQY, SDCUAT) "
                            "VALUES ('9999', '9999', '99', ?, ?, 1, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0)"),
             {date, number, item, double(qty), qty ? qAbs(amount / qty) : 0, amount - tax, tax, double(amount)});
        if (!payment.isEmpty())
            Exec(HeadDb(),
                 QStringLiteral("INSERT INTO F4102 (SSCMCD, SSBUUT, SSPOID, SSDATE, SSNUMB, SSSEQ, SSKYTY, SSAMT) "
                                "VALUES ('9999', '9999', '99', ?, ?, 1, ?, ?)"),
                 {date, number, payment, amount});
    }
};
