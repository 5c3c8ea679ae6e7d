/*
 * Saves the rows and positions of the bill's tables on construction and writes them back on
 * Restore. Take reads the stored fields with the filter off, and Put empties a table and appends
 * the saved rows. The constructor keeps the header table last, and Restore relies on that
 * position.
 */
#include "records/OpenOrderBillCopy.h"

#include "engine/uKV_DataModule.h"

TOpenOrderBillCopy::TOpenOrderBillCopy(TDM& dm) : dm_(dm)
{
    for (TVirtualTable* table : {&dm.vtb_DTL, &dm.vtb_SST, &dm.vtb_MMO, &dm.vtb_DCM, &dm.vtb_MST})
        tables_.push_back(Take(*table));
}

TOpenOrderBillCopy::TTableCopy TOpenOrderBillCopy::Take(TVirtualTable& table)
{
    TTableCopy copy{&table, {}, {}, table.RecNo()};
    for (const QString& name : table.FieldNames())
        if (!table.FieldByName(name).IsCalculated())
            copy.fields << name;
    const bool filtered = table.Filtered();
    // With the filter on, hidden rows would be missing from the copy and lost when Put empties the
    // table.
    table.SetFiltered(false);
    for (int recNo = 1; recNo <= table.RecordCount(); ++recNo) {
        const TRecordView row = table.RecordView(recNo);
        QVariantList values;
        for (const QString& name : copy.fields)
            values << row.Value(name);
        copy.rows.push_back(values);
    }
    table.SetFiltered(filtered);
    table.SetRecNo(copy.recNo);
    return copy;
}

void TOpenOrderBillCopy::Put(const TTableCopy& copy)
{
    TVirtualTable& table = *copy.table;
    if (!table.Active())
        return;
    table.Cancel();
    table.EmptyTable();
    for (const QVariantList& values : copy.rows) {
        table.Append();
        for (int i = 0; i < copy.fields.size(); ++i)
            table.FieldByName(copy.fields[i]).SetValue(values[i]);
        table.Post();
    }
    table.SetRecNo(copy.recNo);
}

void TOpenOrderBillCopy::Restore()
{
    dm_.pbComputMode = true;
    try {
        for (const TTableCopy& copy : tables_)
            if (copy.table != &dm_.vtb_MST)
                Put(copy);
    } catch (...) {
        dm_.pbComputMode = false;
        throw;
    }
    dm_.pbComputMode = false;
    dm_.vtb_DTLAfterPost();
    // The summing above may change the header, so its copied values go in afterwards.
    Put(tables_.back());
}
