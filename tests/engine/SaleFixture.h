#pragma once
// A terminal holding one bill, for tests of the sale engine: ChannelTestHome
// (temporary home and log, DM, identity 9999/9999/99, fake clock) with the
// in-memory tables open and their events hooked up, the settings of a plain
// restaurant terminal (VAT 10 % included, points per line, no cut) and a
// header row in vtb_MST. No database is opened.
#include "config/MyConfig.h"
#include "engine/BillTotals.h"
#include "engine/uKV_DataModule.h"
#include "shell/ChannelTestHome.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

// Field values by name, set in this order.
using TFieldValues = std::vector<std::pair<QString, QVariant>>;

class SaleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = std::make_unique<ChannelTestHome>();
        gConfig.VatRatio = 10;
        gConfig.IncludeVat = true;
        gConfig.PosMode = u'4';
        gConfig.PtMode = u'0';
        gi_change = 0;
        ASSERT_TRUE(DM->OpenVTables());
        DM->vtb_MST.Append();
        DM->vtb_MST.Post();
    }

    void TearDown() override
    {
        gi_change = 0;
        home_.reset();
    }

    ChannelTestHome& Home() { return *home_; }

    // Sets the fields and posts: a new row (Append) or the current one (Edit).
    static void Put(TVirtualTable& table, const TFieldValues& values, bool append = true)
    {
        if (append)
            table.Append();
        else
            table.Edit();
        for (const auto& [name, value] : values)
            table.FieldByName(name).SetValue(value);
        table.Post();
    }

    // A taxable line at a price that includes VAT, quantity 1, then the values.
    static void AddLine(const TFieldValues& values)
    {
        TFieldValues line{{"ITEM_QTY", 1.0}, {"VAT_ON", true}, {"INCVAT_ON", true}};
        line.insert(line.end(), values.begin(), values.end());
        Put(DM->vtb_DTL, line);
    }

    // A payment row that counts in the received amount.
    static void AddPayment(const QString& type, int amount, const TFieldValues& values = {})
    {
        TFieldValues row{{"SEQ", DM->vtb_SST.RecordCount() + 1}, {"TYPE", type}, {"AMOUNT", amount},
                         {"COMPUT_ON", true}};
        row.insert(row.end(), values.begin(), values.end());
        Put(DM->vtb_SST, row);
    }

    static Currency Mst(const char* field) { return DM->vtb_MST.FieldByName(QLatin1String(field)).AsCurrency(); }
    static Currency Dtl(const char* field) { return DM->vtb_DTL.FieldByName(QLatin1String(field)).AsCurrency(); }

private:
    std::unique_ptr<ChannelTestHome> home_;
};
