#pragma once
// A terminal (LocalTerminalTest: DM on the test's database engine with every
// local table) whose bill tables are open, and helpers that build a bill with
// a value in every stored field, take its picture field by field, and read
// the open-order tables.
#include "support/LocalTerminalTest.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/FieldValue.h"

#include <QSqlRecord>

#include <map>
#include <vector>

class OpenOrderTest : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        gConfig.PosMode = u'4';
        gConfig.LayerCount = 2;
        gConfig.VatRatio = 10;
        gConfig.IncludeVat = true;
        Home().clock.time = QDateTime(QDate(2026, 12, 16), QTime(13, 0));
    }

    // Fields of each bill table that the open-order tables do not keep.
    static QStringList NotStored(const TVirtualTable& table)
    {
        const QString name = table.Name();
        if (name == u"vtb_MST")
            return {"PRTAMT", "PRTVAT", "PRTTMT", "SETD_AMT", "REMD_AMT", "CUTD_AMT", "PPSUM", "STSUM",
                    "DtlToPartA", "MBR_DCR", "autocutamt", "COUPON", "PSRT", "GRAD_NAME",
                    "PTEXT"};
        if (name == u"vtb_DTL")
            return {"CMT1", "CMT2", "CLOSE_ON", "takeoutflag", "takeoutprice", "MEGU", "EVFL", "imldan",
                    "testqty", "TEMP2"};
        if (name == u"vtb_MMO")
            return {"CMT", "ITNB"};
        if (name == u"vtb_DCM")
            return {"DPNDMT"};
        return {};
    }

    // Gives every stored field of the row being edited a value of its type,
    // different for each field and row; texts stay short enough for every
    // column they go to.
    static void FillRow(TVirtualTable& table, int row)
    {
        const QStringList skipped = NotStored(table);
        for (int i = 0; i < table.FieldCount(); ++i) {
            TField f = table.Fields(i);
            if (f.IsCalculated() || skipped.contains(f.FieldName(), Qt::CaseInsensitive))
                continue;
            const int n = i + 1 + 10 * row;
            switch (f.DataType()) {
            case TFieldType::Smallint:
            case TFieldType::Integer: f.SetAsInteger(n); break;
            case TFieldType::Float: f.SetAsFloat(n + 0.25); break;
            case TFieldType::Currency: f.SetAsCurrency(Currency::fromRaw(n * 10000 + 2500)); break;
            case TFieldType::Boolean: f.SetAsBoolean(n % 2 == 0); break;
            case TFieldType::DateTime:
                f.SetAsDateTime(QDateTime(QDate(2026, 12, 16), QTime(8, 0, 0, 125)).addSecs(60 * n));
                break;
            case TFieldType::String: f.SetAsString(QString::number(n).rightJustified(2, u'7').left(f.Size())); break;
            }
        }
    }

    // A bill of floor and table: a header, a set line with a child and a
    // weighed line, two payment rows, a memo for a line and one for the
    // table, a discount pattern and a delivery row (SALETYPE "006").
    void BuildBill(int floor, int tableNo)
    {
        ClearBill();
        DM->vtb_MST.Edit();
        FillRow(DM->vtb_MST, 0);
        SetNumbers(DM->vtb_MST, floor, tableNo);
        DM->vtb_MST.FieldByName("SALETYPE").SetAsString("006");
        DM->vtb_MST.FieldByName("ROOT_NO").SetAsString("0");
        DM->vtb_MST.FieldByName("MBR_PK").SetAsString("M0001");
        DM->vtb_MST.Post();

        AddLine(floor, tableNo, 120000100, 0, 2);
        AddLine(floor, tableNo, 120000200, 120000100, 1);
        AddLine(floor, tableNo, 120000300, 0, 0.35);
        for (int seq = 1; seq <= 2; ++seq) {
            DM->vtb_SST.Append();
            FillRow(DM->vtb_SST, seq);
            SetNumbers(DM->vtb_SST, floor, tableNo);
            DM->vtb_SST.FieldByName("SEQ").SetAsInteger(seq);
            DM->vtb_SST.Post();
        }
        for (int seq = 1; seq <= 2; ++seq) {
            DM->vtb_MMO.Append();
            FillRow(DM->vtb_MMO, seq);
            SetNumbers(DM->vtb_MMO, floor, tableNo);
            DM->vtb_MMO.FieldByName("SEQ").SetAsInteger(seq);
            DM->vtb_MMO.FieldByName("ITEM_IDX").SetAsInteger(seq == 1 ? 120000100 : 0);
            DM->vtb_MMO.Post();
        }
        DM->vtb_DCM.Append();
        FillRow(DM->vtb_DCM, 1);
        SetNumbers(DM->vtb_DCM, floor, tableNo);
        DM->vtb_DCM.FieldByName("SEQ").SetAsInteger(1);
        DM->vtb_DCM.Post();
        DM->vtb_ORD.Append();
        FillRow(DM->vtb_ORD, 1);
        SetNumbers(DM->vtb_ORD, floor, tableNo);
        DM->vtb_ORD.FieldByName("POS_NO").SetAsString(gConfig.PosID);
        DM->vtb_ORD.Post();
    }

    void AddLine(int floor, int tableNo, int itemIdx, int parent, double qty, int closeNo = 0, int seq = 0)
    {
        DM->vtb_DTL.Append();
        FillRow(DM->vtb_DTL, DM->vtb_DTL.RecordCount() + 1);
        SetNumbers(DM->vtb_DTL, floor, tableNo);
        DM->vtb_DTL.FieldByName("ITEM_IDX").SetAsInteger(itemIdx);
        DM->vtb_DTL.FieldByName("ITEM_SEQ").SetAsInteger(seq ? seq : DM->vtb_DTL.RecordCount() + 1);
        DM->vtb_DTL.FieldByName("PARENTID").SetAsInteger(parent);
        DM->vtb_DTL.FieldByName("ITEM_QTY").SetAsFloat(qty);
        DM->vtb_DTL.FieldByName("CLOSE_NO").SetAsInteger(closeNo);
        DM->vtb_DTL.FieldByName("CANCEL_ON").SetAsBoolean(false);
        DM->vtb_DTL.FieldByName("ITEM_CODE").SetAsString(QString::number(itemIdx % 1000));
        DM->vtb_DTL.Post();
    }

    static void SetNumbers(TVirtualTable& table, int floor, int tableNo)
    {
        table.FieldByName("FL_NO").SetAsInteger(floor);
        table.FieldByName("TBL_NO").SetAsInteger(tableNo);
    }

    // Empties the bill tables, leaving one blank header row.
    static void ClearBill()
    {
        for (TVirtualTable* t : {&DM->vtb_DTL, &DM->vtb_SST, &DM->vtb_MMO, &DM->vtb_DCM, &DM->vtb_ORD,
                                 &DM->vtb_PRT, &DM->vtb_MST})
            t->EmptyTable();
        DM->vtb_MST.Append();
        DM->vtb_MST.Post();
    }

    // Each stored field of each row as text (null apart), in row order.
    using TPicture = std::vector<std::map<QString, QString>>;
    static TPicture Picture(TVirtualTable& table)
    {
        const QStringList skipped = NotStored(table);
        TPicture rows;
        for (int recNo = 1; recNo <= table.RecordCount(); ++recNo) {
            const TRecordView row = table.RecordView(recNo);
            std::map<QString, QString> fields;
            for (const QString& name : table.FieldNames()) {
                if (table.FieldByName(name).IsCalculated() || skipped.contains(name, Qt::CaseInsensitive))
                    continue;
                QString text = QStringLiteral("<null>");
                if (!row.IsNull(name))
                    text = table.FieldByName(name).DataType() == TFieldType::DateTime
                               ? row.AsDateTime(name).toString(Qt::ISODateWithMs)
                               : row.AsString(name);
                fields[name] = text;
            }
            rows.push_back(fields);
        }
        return rows;
    }

    struct TBillPicture {
        TPicture mst, dtl, sst, mmo, dcm, ord;
        bool operator==(const TBillPicture&) const = default;
    };
    static TBillPicture BillPicture()
    {
        return {Picture(DM->vtb_MST), Picture(DM->vtb_DTL), Picture(DM->vtb_SST),
                Picture(DM->vtb_MMO), Picture(DM->vtb_DCM), Picture(DM->vtb_ORD)};
    }

    // Reports the first field that differs.
    static void ExpectSamePicture(const TPicture& expected, const TPicture& actual, const char* table)
    {
        ASSERT_EQ(expected.size(), actual.size()) << table;
        for (size_t r = 0; r < expected.size(); ++r)
            for (const auto& [field, text] : expected[r]) {
                const auto it = actual[r].find(field);
                ASSERT_NE(it, actual[r].end()) << table << '.' << field.toStdString();
                EXPECT_EQ(text.toStdString(), it->second.toStdString())
                    << table << " row " << r + 1 << " field " << field.toStdString();
            }
    }
    static void ExpectSameBill(const TBillPicture& expected, const TBillPicture& actual)
    {
        ExpectSamePicture(expected.mst, actual.mst, "vtb_MST");
        ExpectSamePicture(expected.dtl, actual.dtl, "vtb_DTL");
        ExpectSamePicture(expected.sst, actual.sst, "vtb_SST");
        ExpectSamePicture(expected.mmo, actual.mmo, "vtb_MMO");
        ExpectSamePicture(expected.dcm, actual.dcm, "vtb_DCM");
        ExpectSamePicture(expected.ord, actual.ord, "vtb_ORD");
    }

    // Every row of a local table as text, ordered by all its columns: the
    // stored state of the open-order tables, for before-and-after checks.
    QStringList TableRows(const QString& table)
    {
        QSqlQuery q(DM->LocalConnection());
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        EXPECT_TRUE(q.exec("SELECT * FROM " + table)) << q.lastError().text().toStdString();
        QStringList rows;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
            rows << values.join(u'|');
        }
        rows.sort();
        return rows;
    }

    QStringList OpenOrderState()
    {
        QStringList state;
        for (const char* table : {"TBLMST", "TBLDTL", "TBLSST", "TBLMMO", "TBLDCM", "TBLORD", "TBLMST_BACKUP",
                                  "TBLDTL_BACKUP", "TBLMMO_BACKUP", "TBLDCM_BACKUP", "TBLSALELIST"})
            for (const QString& row : TableRows(table))
                state << QLatin1String(table) + u':' + row;
        return state;
    }

    // A date and time read from the local database (text on SQLite).
    QDateTime LocalTime(const QString& sql)
    {
        const QDateTime t = FieldValue::toDateTime(FieldValue::fromVariant(LocalScalar(sql)));
        return t.isValid() ? QDateTime(t.date(), t.time()) : t;
    }

    int Count(const QString& table, int floor, int tableNo)
    {
        return LocalScalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE FL_NO = %2 AND TBL_NO = %3")
                               .arg(table)
                               .arg(floor)
                               .arg(tableNo))
            .toInt();
    }
};
