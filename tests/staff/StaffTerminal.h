#pragma once
// A terminal for tests of the staff logins, the staff list and the password
// prompts: a ChannelTestHome whose local database is the DatabaseTest's
// database of each engine, holding the local staff table F0050. Staff rows
// are added with cheap verifiers (the cost sits in the verifier, so tests
// need not pay the production cost); the head office, when started, has the
// repository's demo staff and the password change procedure.
#include "shell/ChannelTestHome.h"

#include "StaffPasswords.h"
#include "localdb/schema/LocalSchema.h"
#include "support/TestDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sodium.h>

#include <array>
#include <memory>

// The head office's demo staff (headoffice/schema/0020_F0050.sql).
struct DemoStaff {
    const char* number;
    const char* login;
    const char* password;
    const char* barcode;
    const char* name;
};
inline constexpr DemoStaff kDemoManager{"00000100", "100", "1234", "8800000001001", "김매니저"};
inline constexpr DemoStaff kDemoCashier{"00000200", "200", "5678", "8800000002002", "이캐셔"};

// A verifier of password at libsodium's lowest cost.
inline QString CheapVerifier(const QString& password)
{
    if (sodium_init() < 0)
        return {};
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), crypto_pwhash_OPSLIMIT_MIN,
                          crypto_pwhash_MEMLIMIT_MIN) != 0)
        return {};
    return QString::fromLatin1(out);
}

// One staff row; rights in the order Y J T P H K M S G U (UIIAUG stays 0).
struct StaffRow {
    QString company = QStringLiteral("9999");
    QString number;
    QString login;
    QString password;   // stored as a cheap verifier; empty: no verifier
    QString barcode;
    QString name;
    std::array<bool, 10> rights{};
    QString store = QStringLiteral("9999");
    QString duty;
};

inline std::array<bool, 10> Rights(const char* letters)
{
    static const char kOrder[] = "YJTPHKMSGU";
    std::array<bool, 10> rights{};
    for (const char* c = letters; *c; ++c) {
        for (int i = 0; i < 10; ++i)
            rights[i] = rights[i] || kOrder[i] == *c;
    }
    return rights;
}

// INSERT of a staff row into F0050 (both the local and the head office's
// table have the same columns).
inline QString StaffInsertSql()
{
    return QStringLiteral(
        "INSERT INTO F0050 (UICMCD, UIADNB, UIBUUT, UIBAR, UIPUSR, UIPPAS, UIYAUG, UIJAUG, UITAUG, UIPAUG, "
        "UIHAUG, UIKAUG, UIMAUG, UISAUG, UIGAUG, UIIAUG, UIUAUG, ABNAME, CDNAME) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)");
}

inline void BindStaff(QSqlQuery& q, const StaffRow& row)
{
    q.addBindValue(row.company);
    q.addBindValue(row.number);
    q.addBindValue(row.store);
    q.addBindValue(row.barcode);
    q.addBindValue(row.login);
    q.addBindValue(row.password.isEmpty() ? QString() : CheapVerifier(row.password));
    for (bool right : row.rights)
        q.addBindValue(right ? 1 : 0);
    q.addBindValue(row.name);
    q.addBindValue(row.duty);
}

// The same row as one SQL text for the head office (OnHeadOffice runs text).
inline QString StaffInsertText(const StaffRow& row)
{
    auto quoted = [](const QString& s) { return QLatin1Char('\'') + QString(s).replace("'", "''") + QLatin1Char('\''); };
    QStringList values{quoted(row.company), quoted(row.number), quoted(row.store), quoted(row.barcode),
                       quoted(row.login), row.password.isEmpty() ? QStringLiteral("NULL") : quoted(CheapVerifier(row.password))};
    for (bool right : row.rights)
        values << QString::number(right ? 1 : 0);
    values.insert(15, QStringLiteral("0"));   // UIIAUG
    values << quoted(row.name) << quoted(row.duty);
    return QStringLiteral("INSERT INTO F0050 (UICMCD, UIADNB, UIBUUT, UIBAR, UIPUSR, UIPPAS, UIYAUG, UIJAUG, "
                          "UITAUG, UIPAUG, UIHAUG, UIKAUG, UIMAUG, UISAUG, UIGAUG, UIIAUG, UIUAUG, ABNAME, CDNAME) "
                          "VALUES (") + values.join(", ") + ')';
}

class StaffTerminalTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        home = std::make_unique<ChannelTestHome>();
        const TDbSettings& s = Db().Settings();
        gConfig.CnLocalDBName = s.databaseName;
        if (IsPostgres()) {
            gConfig.CnLocalIP = s.host + ',' + QString::number(s.port);
            gConfig.CnLocalID = s.user;
            gConfig.CnLocalPW = s.password;
        } else {
            gsHomeDir = Db().SqliteFolder();
            gConfig.CnLocalIP = QStringLiteral("127.0.0.1");
        }
        gConfig.LoginType = QLatin1Char('2');
        ASSERT_TRUE(DM->LDB_Open(false)) << home->Log().toStdString();
        Exec(QString::fromLatin1(LocalSchema::kF0050));
    }

    void TearDown() override
    {
        home.reset();   // closes the local connection before the database goes
        DatabaseTest::TearDown();
    }

    void Exec(const QString& sql)
    {
        QSqlQuery q(Connection());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }

    void AddLocal(const StaffRow& row)
    {
        QSqlQuery q(Connection());
        ASSERT_TRUE(q.prepare(StaffInsertSql()));
        BindStaff(q, row);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

    // The head office with its demo staff; the terminal online and using it.
    void StartHeadOffice()
    {
        RegisterStaffPasswords();
        home->StartHeadOffice();
        ASSERT_TRUE(DM->SDB_Open());
        gConfig.CnChkSerIn = true;
        gConfig.localyn = QStringLiteral("0");
    }

    // Every value of the local F0050 as text, for the checks that no secret
    // is kept in the clear.
    QStringList LocalValues()
    {
        QStringList values;
        QSqlQuery q(Connection());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM F0050")));
        while (q.next()) {
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
        }
        return values;
    }

    int LocalCount(const QString& where = QStringLiteral("1 = 1"))
    {
        QSqlQuery q(Connection());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM F0050 WHERE ") + where));
        return q.next() ? q.value(0).toInt() : -1;
    }

    QString LocalText(const QString& column, const QString& number)
    {
        QSqlQuery q(Connection());
        q.prepare(QStringLiteral("SELECT %1 FROM F0050 WHERE UIADNB = ?").arg(column));
        q.addBindValue(number);
        EXPECT_TRUE(q.exec());
        return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }

    std::unique_ptr<ChannelTestHome> home;
};
