/*
 * Builds a filled sale screen for each test and takes it down again afterwards. The settings and
 * master rows are written first, then the window is constructed, and its buttons are laid out and
 * filled from those rows. The tests act on the window through taps or direct calls and read the
 * outcome from the shared bill tables of DM: lines from vtb_DTL, totals from vtb_MST. The window
 * and the TCM belong to the fixture, while the globals F601_Sale and CM merely point at them, so
 * both pointers have to be changed before the objects go.
 */
#pragma once
// A terminal with the sale screen prepared as the main menu's Sales button
// prepares it: DM on the test's engine with its in-memory tables, CM, a small
// menu in the master tables (two large categories, their mid categories, an
// ordinary item, a set, an item sold by weight, a voucher) and TF601_Sale
// shown in the bakery mode with one row of each category block.
#include "support/LocalTerminalTest.h"

#include "config/MyConfig.h"
#include "controls/TavroMenuBtn.h"
#include "engine/uKV_DataModule.h"
#include "screens/sale/u601_Sale.h"
#include "platform/ModalAnswers.h"
#include "platform/uKV_Common.h"

#include <QTest>

#include <memory>

inline const QString kA01 = QStringLiteral("A01");
inline const QString kB01 = QStringLiteral("B01");

// An item row; the category fields are always given.
struct TestItem {
    // Tests fill this with designated initializers, which must name the fields in the order
    // declared here.
    QString code{}, name{};
    // Whole won; an item sold by weight leaves it at 0 and gives perKg instead.
    int price = 0;
    QString large{}, mid{};
    // Place of the item within its mid category; paging tests count on it running without gaps.
    int seq = 1;
    QString kind{};      // IMSTGU
    QString unit{};      // imldan
    int perKg = 0;       // imyprc1
    QString colour{};    // IMCOLOR
    QString barcode{};
    QString type = QStringLiteral("0");   // IMITTY
};

class SaleScreenTest : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        // The base may skip or fail. Nothing is built then and cm_ stays null, which is how
        // TearDown knows that CM was not replaced.
        LocalTerminalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        savedCM_ = CM;
        cm_ = std::make_unique<TCM>(Home().Home());
        CM = cm_.get();
        gConfig.localyn = QStringLiteral("1");
        gConfig.PosMode = u'0';
        gConfig.PosID = QStringLiteral("99");
        gConfig.VatRatio = 10;
        // One row means five buttons for each category block, which leaves seven rows for the
        // items.
        gConfig.TypeALines = 1;
        gConfig.TypeBLines = 1;
        gConfig.DispPrice = true;
        gConfig.CurrCasher = QStringLiteral("0001");
        gConfig.CurrCasherName = QStringLiteral("홍길동");
        gConfig.CnUserName = QStringLiteral("홍길동");
        gConfig.StartDate = QDateTime(QDate(2026, 12, 16), QTime(0, 0));

        // The master tables as the load at Sales leaves them.
        for (TVirtualTable* t : {&DM->vtb_ITK1, &DM->vtb_ITK2, &DM->vtb_ITM, &DM->vtb_SetDtl, &DM->vtb_CMCD,
                                 &DM->vtb_OPOM, &DM->vtb_OPOD, &DM->vtb_SetGrp})
            if (!t->Active())
                t->Open();
        Large(QStringLiteral("A01"), QStringLiteral("빵"), 1);
        Large(QStringLiteral("A02"), QStringLiteral("음료"), 2);
        Mid(QStringLiteral("A01"), QStringLiteral("B01"), QStringLiteral("식빵"), 1);
        Mid(QStringLiteral("A02"), QStringLiteral("B02"), QStringLiteral("커피"), 1);
        Item({.code = "000001", .name = "우유식빵", .price = 3000, .large = kA01, .mid = kB01, .seq = 1,
              .colour = "001", .barcode = "8800000000011"});
        // Kind "1" makes this a set: its own line carries the 9,000 won and its components are
        // billed at 0.
        Item({.code = "000002", .name = "브런치세트", .price = 9000, .large = kA01, .mid = kB01, .seq = 2, .kind = "1"});
        Item({.code = "000003", .name = "무게빵", .large = kA01, .mid = kB01, .seq = 3, .unit = "KG", .perKg = 12000});
        // B09 has no row among the mid categories, so jam and butter get no button at the start,
        // yet a set or promotion still finds them in the master.
        Item({.code = "000004", .name = "잼", .price = 500, .large = kA01, .mid = "B09", .seq = 1});
        Item({.code = "000005", .name = "버터", .price = 700, .large = kA01, .mid = "B09", .seq = 2});
        Item({.code = "000006", .name = "아메리카노", .price = 4000, .large = "A02", .mid = "B02", .seq = 1});
        Item({.code = "000007", .name = "상품권1만", .price = 10000, .large = "A09", .mid = "B09", .seq = 1,
              .type = "7"});
        // Kind "2" is recognised by barcode but puts no line on the bill.
        Item({.code = "000008", .name = "포장백", .price = 100, .large = "A09", .mid = "B09", .seq = 2, .kind = "2",
              .barcode = "8800000000028"});
        Component(QStringLiteral("000002"), QStringLiteral("000004"), 2);
        Component(QStringLiteral("000002"), QStringLiteral("000005"), 1);
        Component(QStringLiteral("000002"), QStringLiteral("999999"), 1);   // not in the master: skipped

        // Constructed after the settings and rows are in place, because Prepare fills the buttons
        // from them.
        sale_ = std::make_unique<TF601_Sale>();
        F601_Sale = sale_.get();
        Prepare();
    }

    // Runs in reverse of SetUp. The global F601_Sale is cleared before its window dies, the window
    // goes while CM still points at a live object, and the former CM is back before the fixture's
    // own is freed. After a skipped SetUp both smart pointers are null and CM is left as it was.
    void TearDown() override
    {
        ModalAnswers::Clear();
        F601_Sale = nullptr;
        sale_.reset();
        if (cm_) {
            CM = savedCM_;
            cm_.reset();
        }
        LocalTerminalTest::TearDown();
    }

    // The main menu's preparation, then the window shown.
    void Prepare()
    {
        TF601_Sale& s = *sale_;
        // The Spread calls make the buttons and must come before the Store calls that fill them.
        // Large categories are stored first, then mid categories, then items, since each level
        // shows what belongs to the choice above it. A failing ASSERT leaves just this method, so
        // SetUp calls it last.
        ASSERT_TRUE(s.ControlPages());
        ASSERT_TRUE(s.SpreadItemBtns());
        ASSERT_TRUE(s.SpreadMenuBtns());
        ASSERT_TRUE(s.InitForm());
        s.StoreTypeABtn();
        s.StoreTypeBBtn();
        s.StoreItemsBtn();
        s.StoreTKBtn();
        s.show();
    }

    TF601_Sale& Sale() { return *sale_; }

    void Large(const QString& code, const QString& name, int seq)
    {
        TVirtualTable& t = DM->vtb_ITK1;
        t.Append();
        t.FieldByName("GKGKID").SetAsString(code);
        t.FieldByName("GKNAME").SetAsString(name);
        t.FieldByName("GKSEQ").SetAsInteger(seq);
        t.Post();
    }

    void Mid(const QString& large, const QString& code, const QString& name, int seq)
    {
        TVirtualTable& t = DM->vtb_ITK2;
        t.Append();
        t.FieldByName("MKGKID").SetAsString(large);
        t.FieldByName("MKMKID").SetAsString(code);
        t.FieldByName("MKNAME").SetAsString(name);
        t.FieldByName("MKSEQ").SetAsInteger(seq);
        t.Post();
    }

    // Adds the row to the master without touching the window. Registration by code finds it at
    // once, but a button appears for it after the next StoreItemsBtn.
    void Item(const TestItem& i)
    {
        TVirtualTable& t = DM->vtb_ITM;
        t.Append();
        t.FieldByName("IMITNB").SetAsString(i.code);
        t.FieldByName("IMNAME").SetAsString(i.name);
        t.FieldByName("IMPRC1").SetAsCurrency(Currency(i.price));
        t.FieldByName("IMPGKI").SetAsString(i.large);
        t.FieldByName("IMPMKI").SetAsString(i.mid);
        t.FieldByName("IMSEQ").SetAsInteger(i.seq);
        t.FieldByName("IMSTGU").SetAsString(i.kind);
        t.FieldByName("imldan").SetAsString(i.unit);
        t.FieldByName("imyprc1").SetAsInteger(i.perKg);
        t.FieldByName("IMCOLOR").SetAsString(i.colour);
        t.FieldByName("IMBAR").SetAsString(i.barcode);
        t.FieldByName("IMITTY").SetAsString(i.type);
        // The tax and kitchen fields get the same values for every item, so no test can vary them
        // through TestItem.
        t.FieldByName("IMTXGU").SetAsString(QStringLiteral("1"));
        t.FieldByName("IMKSGU").SetAsString(QStringLiteral("001"));
        t.Post();
    }

    void Component(const QString& set, const QString& item, double qty)
    {
        TVirtualTable& t = DM->vtb_SetDtl;
        t.Append();
        t.FieldByName("ISSEQ").SetAsInteger(1);
        t.FieldByName("ISITNB").SetAsString(set);
        t.FieldByName("ISGUCD").SetAsString(item);
        t.FieldByName("ISQTY").SetAsFloat(qty);
        t.Post();
    }

    // A left click in the middle of a control, as a finger gives it.
    static void Tap(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    // Searches the buttons as they are filled now: an item on another page or in another category
    // gives nullptr, which tests use to check that it is not shown.
    TTavroMenuBtn* ItemButton(const QString& code)
    {
        for (TTavroMenuBtn* b : Sale().btn_Items)
            if (b->ItemCode == code)
                return b;
        return nullptr;
    }

    // Each bill line as "code name qty price" in display order.
    QStringList Lines()
    {
        QStringList out;
        TVirtualTable& t = DM->vtb_DTL;
        // RecordView counts from 1. Quantities print in short form, so 1.0 reads "1" and 350 g
        // reads "0.35".
        for (int n = 1; n <= t.RecordCount(); ++n) {
            const TRecordView r = t.RecordView(n);
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(r.AsString("ITEM_CODE"), r.AsString("ITEM_NAME"))
                       .arg(r.AsFloat("ITEM_QTY"))
                       .arg(r.AsCurrency("ITEM_PRICE").wholeWon());
        }
        return out;
    }

    // The log lines so far, without their time stamps.
    QStringList LogLines()
    {
        QStringList lines;
        // Keeps what follows the first "]  "; a line without that mark becomes an empty string.
        for (const QString& line : Home().Log().split(u'\n', Qt::SkipEmptyParts))
            lines << line.section(QStringLiteral("]  "), 1);
        return lines;
    }

    Currency Header(const char* field) { return DM->vtb_MST.FieldByName(QLatin1String(field)).AsCurrency(); }

private:
    std::unique_ptr<TF601_Sale> sale_;
    std::unique_ptr<TCM> cm_;
    TCM* savedCM_ = nullptr;
};
