#pragma once
// A head-office stand-in started in-process on a free loopback port, on a
// fresh database of each engine, with the repository's schema, a few test
// procedures of its own, a small site folder and a demo terminal key.
#include "HeadOfficeServer.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <httplib.h>

#include <initializer_list>
#include <memory>

inline const char* const kDemoAgent = "KV_9999_9999_99";
inline const char* const kDemoKey = "0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b5a69788796a5b4c3d2e1f0";

class HeadOfficeTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(files.isValid());
        QDir(files.path()).mkpath("procedures");
        QDir(files.path()).mkpath("site/query");
        WriteFile("procedures/GP_INSERT_T_NOTE.sql",
                  "INSERT INTO T_NOTE (NTGRP, NTTEXT, NTAMT, NTQTY) "
                  "VALUES (:A_GRP, :A_TEXT, CAST(:A_AMT AS NUMERIC(19,4)), :A_QTY);\n"
                  "SELECT COUNT(*) AS CNT FROM T_NOTE WHERE NTGRP = :A_GRP;\n");
        WriteFile("procedures/GP_SELECT_T_NOTE.sql",
                  "SELECT NTTEXT, NTAMT, NTQTY FROM T_NOTE WHERE NTGRP = :A_GRP ORDER BY NTTEXT");
        WriteFile("site/version.html", "<html>3.0.0</html>");
        WriteFile("site/query/GP_X_local.sql", "SELECT 1");
        WriteFile("secret.txt", "not for terminals");
        WriteFile("terminal.key", QByteArray(kDemoKey) + "\n");
        QSqlQuery q(Connection());
        ASSERT_TRUE(q.exec("CREATE TABLE T_NOTE (NTGRP VARCHAR(4) NOT NULL, NTTEXT VARCHAR(50), "
                           "NTAMT NUMERIC(19,4), NTQTY INTEGER)"));
        StartServer();
    }

    void TearDown() override
    {
        server.reset();   // its connections go before the database does
        DatabaseTest::TearDown();
    }

    virtual QString DemoKeyFile() { return files.filePath("terminal.key"); }
    virtual QString ProceduresFolder() { return files.filePath("procedures"); }

    HeadOfficeOptions Options()
    {
        HeadOfficeOptions o;
        o.database = Db().Settings();
        o.sqliteFolder = Db().SqliteFolder();
        o.proceduresFolder = ProceduresFolder();
        o.schemaFolder = SourcePath("/headoffice/schema");
        o.siteFolder = files.filePath("site");
        o.secretFile = files.filePath("server.secret");
        o.demoTerminalKeyFile = DemoKeyFile();
        o.workerThreads = 4;
        o.freeQueries.time = std::chrono::seconds(2);
        return o;
    }

    void StartServer()
    {
        server.reset();
        server = std::make_unique<HeadOfficeServer>(Options());
        ASSERT_NO_THROW(server->Start());
        ASSERT_GT(server->Port(), 0);
    }

    void WriteFile(const QString& relative, const QByteArray& text)
    {
        QFile file(files.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    httplib::Client Client()
    {
        httplib::Client client("127.0.0.1", server->Port());
        client.set_read_timeout(30, 0);
        return client;
    }

    // POST /BIN with the given agent (none when empty) and key (no header when empty).
    httplib::Result Post(const QJsonObject& body, const std::string& agent = kDemoAgent,
                         const std::string& key = kDemoKey)
    {
        httplib::Headers headers;
        if (!agent.empty())
            headers.emplace("User-Agent", agent);
        if (!key.empty())
            headers.emplace("Authorization", "Bearer " + key);
        const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
        return Client().Post("/BIN", headers, json.constData(), size_t(json.size()), "application/json");
    }

    // 0 when there was no answer at all.
    static int Status(const httplib::Result& result) { return result ? result->status : 0; }

    static QJsonObject Answer(const httplib::Result& result)
    {
        return result ? QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object() : QJsonObject();
    }

    static QJsonObject Call(const QString& proc, const QJsonArray& params = {})
    {
        return {{"proc", proc}, {"params", params}};
    }

    static QJsonObject Sql(const QString& sql, const QJsonArray& params = {})
    {
        return {{"sql", sql}, {"params", params}};
    }

    static QJsonObject P(const QString& name, const QString& type, const QJsonValue& value)
    {
        return {{"name", name}, {"type", type}, {"value", value}};
    }

    // A second shop (company 8888, store 8888, terminal 01) and a second store
    // of the demo company (9998, terminal 01), each with its configuration
    // row; the second shop with a member of staff.
    void AddOtherShops()
    {
        ExecAll({"INSERT INTO F0000 (SCCMCD, SCBUUT, SCPOID, VANKey, SettlePasswd) VALUES ('8888', '8888', '01', "
                 "'B-VAN-KEY', '4321')",
                 "INSERT INTO F0000 (SCCMCD, SCBUUT, SCPOID, VANKey, SettlePasswd) VALUES ('9999', '9998', '01', "
                 "'C-VAN-KEY', '1111')",
                 "INSERT INTO F0050 (UICMCD, UIADNB, UIBUUT, UIPUSR, UIUSER, UIPPAS, ABNAME) VALUES ('8888', "
                 "'00000100', '8888', '100', '100', '$argon2id$B-VERIFIER', 'B')"});
    }

    // Runs each statement on the test's own connection.
    void ExecAll(std::initializer_list<const char*> statements)
    {
        for (const char* sql : statements) {
            QSqlQuery q(Connection());
            ASSERT_TRUE(q.exec(sql)) << sql;
        }
    }

    // How many rows the statement counts, read on the test's own connection.
    int Count(const QString& sql)
    {
        QSqlQuery q(Connection());
        if (!q.exec(sql) || !q.next()) {
            ADD_FAILURE() << sql.toStdString();
            return -1;
        }
        return q.value(0).toInt();
    }

    QTemporaryDir files;
    std::unique_ptr<HeadOfficeServer> server;
};
