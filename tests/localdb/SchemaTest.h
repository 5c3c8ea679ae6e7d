#pragma once
// Fixture of the schema tests: a fresh database on each engine, a daily log of
// its own, gConfig.CnLocalVer at 0 (put back afterwards) and a TDMU working on
// the test's connection that counts its saves of the connection settings.
// Also reads the expected schema kept as data in local_schema.txt.
#include "config/MyConfig.h"
#include "localdb/schema/SchemaCatalogue.h"
#include "localdb/uKV_DataModuleU.h"
#include "platform/TestLogFile.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>
#include <ostream>

// One column of the expected schema.
struct TExpectedColumn {
    QString table;
    QString column;
    QString type;
    int keyPosition = 0;   // 1-based place in the primary key; 0: not a key column
    bool notNull = false;
    QString defaultValue;
};

// The lines of a fixture file of this folder, without blank and "#" lines.
inline QStringList FixtureLines(const QString& name)
{
    QFile file(SourcePath("/tests/localdb/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + name.toStdString());
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith(u'#'))
            lines << line;
    return lines;
}

// The expected schema, in table order and column order.
inline QVector<TExpectedColumn> ExpectedSchema()
{
    QVector<TExpectedColumn> columns;
    for (const QString& line : FixtureLines(QStringLiteral("local_schema.txt"))) {
        const QStringList f = line.split(u';');
        if (f.size() != 6)
            throw std::runtime_error("bad fixture line " + line.toStdString());
        columns.push_back({f[0], f[1], f[2], f[3].toInt(), f[4] == QLatin1String("NOT NULL"), f[5]});
    }
    return columns;
}

class SchemaTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        savedVersion_ = gConfig.CnLocalVer;
        gConfig.CnLocalVer = 0;
        db_ = Connection();
        dmu_ = std::make_unique<TDMU>([this] { return db_; }, [this] {
            ++saves_;
            return true;
        });
    }

    void TearDown() override
    {
        gConfig.CnLocalVer = savedVersion_;
        dmu_.reset();
        db_ = QSqlDatabase();
        DatabaseTest::TearDown();
    }

    TDMU& Dmu() { return *dmu_; }
    int Saves() const { return saves_; }

    // The texts of the log lines so far, without their time stamps.
    QStringList LogLines() const
    {
        QStringList lines;
        for (const QString& line : log_.text().split(u'\n', Qt::SkipEmptyParts))
            lines << line.section(QStringLiteral("]  "), 1);
        return lines;
    }
    void ClearLog() const { QFile::remove(gsLogFile); }

    // Runs a statement of the test's own; the test fails when it is refused.
    void Exec(const QString& sql, const QVariantList& values = {})
    {
        QString error;
        if (!TryExec(sql, values, &error))
            ADD_FAILURE() << sql.toStdString() << ": " << error.toStdString();
    }

    bool TryExec(const QString& sql, const QVariantList& values = {}, QString* error = nullptr)
    {
        QSqlQuery q(db_);
        bool ok = values.isEmpty() ? q.exec(sql) : q.prepare(sql);
        if (ok && !values.isEmpty()) {
            for (const QVariant& v : values)
                q.addBindValue(v);
            ok = q.exec();
        }
        if (!ok && error)
            *error = q.lastError().text();
        return ok;
    }

    QVariant Scalar(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(db_);
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec() || !q.next()) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return {};
        }
        return q.value(0);
    }

    QStringList ColumnNames(const QString& table)
    {
        QStringList names;
        for (const TColumnInfo& c : TableColumns(db_, table))
            names << c.name.toUpper();
        return names;
    }

private:
    TTestLogFile log_;
    qint8 savedVersion_ = 0;
    QSqlDatabase db_;
    std::unique_ptr<TDMU> dmu_;
    int saves_ = 0;
};
