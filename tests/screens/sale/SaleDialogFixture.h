#pragma once
// For the sale screen's dialogs: a data module DM with its in-memory tables
// open (rows go into them directly), a daily log of the test's own, and
// gConfig and DM put back afterwards. Dialogs are shown without a modal loop
// and driven by taps.
#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "controls/TavroTrnBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/Currency.h"
#include "platform/TestLogFile.h"

#include <QDialog>
#include <QDir>
#include <QImage>
#include <QStringList>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

class SaleDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm_ = std::make_unique<TDM>();
        DM = dm_.get();
        ASSERT_TRUE(DM->OpenVTables());
    }

    void TearDown() override
    {
        DM = savedDM_;
        gConfig = savedConfig_;
    }

    using Values = std::initializer_list<std::pair<const char*, QVariant>>;

    static void AddRow(TVirtualTable& table, Values values)
    {
        table.Append();
        for (const auto& [name, value] : values)
            table.FieldByName(QString::fromLatin1(name)).SetValue(value);
        table.Post();
    }

    static void AddItem(const QString& code, const QString& name, const QString& shortName = {}, int price = 0)
    {
        AddRow(DM->vtb_ITM, {{"IMITNB", code}, {"IMNAME", name}, {"IMSNAM", shortName},
                             {"IMPRC1", QVariant::fromValue(Currency(price))}});
    }

    static void AddCode(const QString& group, const QString& code, const QString& name, const QString& shortName = {})
    {
        AddRow(DM->vtb_CMCD, {{"CDGUCD", group}, {"CDSSCD", code}, {"CDNAME", name}, {"CDSNAM", shortName}});
    }

    // The log's texts without their time stamps.
    QStringList LogLines() const
    {
        QStringList lines;
        for (const QString& line : log_.text().split(u'\n', Qt::SkipEmptyParts))
            lines << line.mid(23);
        return lines;
    }

    static void Tap(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center()); }

    // Shows the dialog as ShowModal would, without its loop.
    static void Show(QDialog& dlg)
    {
        dlg.setResult(0);
        dlg.show();
    }

    // Grabs the shown window; written to KV_GALLERY_DIR as name.png when set,
    // for checking the look by eye.
    static QImage Picture(QDialog& dlg, const QString& name)
    {
        [[maybe_unused]] bool exposed = QTest::qWaitForWindowExposed(&dlg);
        const QImage img = dlg.grab().toImage();
        const QString dir = qEnvironmentVariable("KV_GALLERY_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            img.save(QDir(dir).filePath(name + QStringLiteral(".png")));
        }
        return img;
    }

private:
    TTestLogFile log_;
    TMyConfig savedConfig_ = gConfig;
    TDM* savedDM_ = DM;
    std::unique_ptr<TDM> dm_;
};
