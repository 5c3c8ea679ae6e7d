#pragma once
// A restaurant terminal with the sale screen prepared and the table map over
// it: two floors ("홀" of 12 tables, "룸" of 10 tables, the 10th without a
// layout row) laid out in TBLCNF, the tiles created as the main menu's Sales
// creates them, and helpers to answer the guest window and the sale screen.
#include "screens/sale/SaleScreenTest.h"

#include "controls/TavroTable.h"
#include "screens/sale/dialogs/u621_TblCustInfo.h"
#include "screens/tables/u604_Table.h"

#include <QLineEdit>

class TableMapTest : public SaleScreenTest {
protected:
    void SetUp() override
    {
        SaleScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        gConfig.PosMode = u'4';
        gConfig.LayerCount = 2;
        gConfig.TableCount[0] = 12;
        gConfig.TableCount[1] = 10;
        gConfig.LayerTitle[0] = QStringLiteral("홀");
        gConfig.LayerTitle[1] = QStringLiteral("룸");
        gConfig.AlwaysCustCount = false;
        gConfig.UseCustSection = false;
        for (int t = 0; t < 12; ++t)
            Layout(0, t);
        for (int t = 0; t < 9; ++t)
            Layout(1, t);
        guests_ = std::make_unique<TF621_TblCustInfo>();
        F621_TblCustInfo = guests_.get();
        map_ = std::make_unique<TF604_Table>();
        F604_Table = map_.get();
        ASSERT_TRUE(map_->LoadTable());
        map_->show();
    }

    void TearDown() override
    {
        ModalAnswers::Clear();
        F604_Table = nullptr;
        map_.reset();
        F621_TblCustInfo = nullptr;
        guests_.reset();
        SaleScreenTest::TearDown();
    }

    TF604_Table& Map() { return *map_; }

    void Layout(int floor, int table)
    {
        Local(QStringLiteral("INSERT INTO TBLCNF (FL_NO, TBL_NO, TNAME, POSX, POSY, SIZEX, SIZEY, TYPE) "
                             "VALUES (?, ?, ?, ?, ?, 190, 175, 0)"),
              {floor, table, QStringLiteral("%1-%2").arg(floor + 1).arg(table + 1), 10 + (table % 4) * 205,
               10 + (table / 4) * 190});
    }

    TTavroTable* Tile(int floor, int table) { return Map().Tile(floor, table); }

    // The guest window answered OK with a total of guests.
    static void AnswerGuests(int all)
    {
        ModalAnswers::Push("TF621_TblCustInfo", mrOk, [all](QObject* w) {
            auto* guests = static_cast<TF621_TblCustInfo*>(w);
            guests->edt_People->setText(QString::number(all));
        });
    }

    // The sale screen answered: the items rung (by code), then result.
    void AnswerSale(int result, const QStringList& codes)
    {
        ModalAnswers::Push("TF601_Sale", result, [this, codes](QObject*) {
            for (const QString& code : codes)
                Ring(code);
        });
    }

    // One item rung on the sale screen as its menu button rings it.
    void Ring(const QString& code) { EXPECT_TRUE(Sale().RegistItems(code, QString(), 0)) << code.toStdString(); }

    // A touch on a tile.
    void Touch(int floor, int table)
    {
        TTavroTable* tile = Tile(floor, table);
        ASSERT_NE(tile, nullptr);
        Map().TavroTableMouseUp(tile);
    }

    // The stored lines of a table as "name qty".
    QStringList StoredLines(int floor, int table)
    {
        QStringList out;
        TRowSet rows = LocalRows(QStringLiteral("SELECT ITEM_NAME, ITEM_QTY FROM TBLDTL WHERE FL_NO = %1 AND "
                                                "TBL_NO = %2 ORDER BY ITEM_SEQ")
                                     .arg(floor)
                                     .arg(table));
        for (rows.First(); !rows.Eof(); rows.Next())
            out << rows.FieldByName("ITEM_NAME").AsString() + u' '
                       + QString::number(rows.FieldByName("ITEM_QTY").AsFloat());
        return out;
    }

    // An open order written as another terminal would leave it.
    void OpenOrder(int floor, int table, int amount, int all, int men = 0, int women = 0)
    {
        Local(QStringLiteral("INSERT INTO TBLMST (FL_NO, TBL_NO, POS_NO, SALE_SDT, TBL_TYPE, MBR_PK, MBR_NM, CUST_CNT, "
                             "CUST_CNT2, CUST_CNT3, REFILL_CNT, BILL_AMT, SLAMT, ITMCNT, JOIN_ON, JOIN_NB, COMPUT_ON, "
                             "RECVAMT) VALUES (?, ?, '99', ?, 0, '', '', ?, ?, ?, 0, ?, ?, 1, 0, 0, 0, 0)"),
              {floor, table, QDateTime(QDate(2026, 12, 16), QTime(12, 5)), all, men, women, amount, amount});
    }

private:
    std::unique_ptr<TF604_Table> map_;
    std::unique_ptr<TF621_TblCustInfo> guests_;
};
