// The head office's staff procedures on each engine: the repository's schema
// (demo staff included) and procedure scripts, run by the procedure runner.
#include "HeadOfficeSchema.h"
#include "StaffPasswords.h"
#include "platform/ProcedureRunner.h"
#include "staff/StaffUsersPassword.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"

#include <QSqlQuery>

#include <tuple>

namespace {

class StaffProceduresTest : public DatabaseTest {
protected:
    // A skip or fatal failure inside the base SetUp only returns from that function, so it has to
    // be asked for here before the connection is used. The schema comes before the runner, and a
    // schema that throws leaves SetUp at once with the runner still empty.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QSqlDatabase db = Connection();
        ASSERT_NO_THROW(ApplySchema(db, SourcePath("/headoffice/schema")));
        RegisterStaffPasswords();
        runner.emplace(db, ScriptFolder(SourcePath("/headoffice/procedures")));
    }

    // The company is fixed at 9999 while the store varies, so a case can ask for the same staff
    // member from another store. The whole answer is returned, which lets the tests look at its
    // columns as well as its rows.
    TRowSet Login(const QString& store, const QString& user, const QString& password, const QString& barcode)
    {
        return runner->Call(QStringLiteral("GP_SELECT_F0050_POS_LOGIN"),
                            {Param("@A_CMCD", "9999"), Param("@A_STCD", store), Param("@A_USER", user),
                             Param("@A_PWD", password), Param("@A_BAR", barcode)});
    }

    // Reads the stored verifier straight from the table, past the procedures, so that a test sees
    // what a password change really wrote. An unknown number gives a null string; a failed query
    // is recorded as a test failure and gives one too.
    QString Verifier(const QString& number)
    {
        QSqlQuery q(Connection());
        q.prepare(QStringLiteral("SELECT UIPPAS FROM F0050 WHERE UICMCD = '9999' AND UIADNB = ?"));
        q.addBindValue(number);
        EXPECT_TRUE(q.exec());
        return q.next() ? q.value(0).toString() : QString();
    }

    // Empty until the end of SetUp, because it needs the open connection with the schema applied.
    // The tests use it without asking whether it is set: GoogleTest runs no test body after a skip
    // or a fatal failure in SetUp.
    std::optional<ProcedureRunner> runner;
};

// The head office checks the password against its verifier and answers the
// one staff member the login names, without the verifier.
TEST_P(StaffProceduresTest, LoginTableWithThePasswordCheckedHere)
{
    // The user is the login id and the number is the staff number expected back, so 100 with 1234
    // must answer 00000100.
    struct Case {
        const char* store;
        const char* user;
        const char* password;
        const char* barcode;
        const char* number;   // "" for none
    };
    // The demo staff are 100 with password 1234 and 200 with 5678, the latter also holding the
    // barcode 8800000002002. The rows with quotes would find a staff member if the typed text
    // became part of the SQL; taken as plain values they match nobody.
    const Case cases[] = {
        {"9999", "100", "1234", "", "00000100"},
        {"9999", "200", "5678", "", "00000200"},
        {"9999", "100", "5678", "", ""},                          // someone else's password
        {"9999", "100", "", "", ""},                              // no password
        {"9999", "", "1234", "", ""},                             // no id
        {"9999", "", "", "8800000002002", "00000200"},            // a barcode alone
        {"9999", "", "5678", "8800000002002", "00000200"},        // barcode and password
        {"9999", "", "1234", "8800000002002", ""},                // barcode and someone else's password
        {"9999", "100", "5678", "8800000002002", "00000200"},     // a barcode wins over the id
        {"9999", "300", "1234", "", ""},                          // unknown id
        {"9999", "", "", "88000000", ""},                         // unknown barcode
        {"1234", "100", "1234", "", ""},                          // another store
        {"9999", "100' OR '1'='1", "1234", "", ""},
        {"9999", "100", "1234' OR '1'='1", "", ""},
        {"9999", "10", "1234", "", ""},                           // no cut of the typed id
    };
    for (const Case& c : cases) {
        const TRowSet rows = Login(c.store, c.user, c.password, c.barcode);
        // Names the case in the message of a check that fails below; without it the fifteen cases
        // could not be told apart.
        SCOPED_TRACE(std::string(c.store) + " " + c.user + " " + c.password + " " + c.barcode);
        // The field is read only when there is a row. Qt holds a null and an empty string equal,
        // so no row agrees with the expected "".
        EXPECT_EQ(rows.IsEmpty() ? QString() : rows.FieldByName("UIADNB").AsString(), QString::fromLatin1(c.number));
        // Matters most where the id names one member and the barcode another, as with 100 and
        // 8800000002002: one row must come back, not both.
        EXPECT_LE(rows.RowCount(), 1);
        EXPECT_EQ(rows.ColumnIndex("UIPPAS"), -1);
        // The column may be gone and its content still come back under another name, so each value
        // is searched for the start of an Argon2 verifier as well.
        for (const QVariantList& row : rows.Rows())
            for (const QVariant& value : row)
                EXPECT_FALSE(value.toString().startsWith("$argon2")) << value.toString().toStdString();
    }
}

TEST_P(StaffProceduresTest, LoginAnswersTheNameAndTheRights)
{
    TRowSet manager = Login("9999", "100", "1234", "");
    // An ASSERT, since the field checks below need a row to read.
    ASSERT_EQ(manager.RowCount(), 1);
    EXPECT_EQ(manager.FieldByName("ABNAME").AsString(), QStringLiteral("김매니저"));
    for (const char* right : {"UIYAUG", "UIJAUG", "UITAUG", "UIPAUG", "UIHAUG", "UIKAUG", "UIMAUG", "UISAUG",
                              "UIGAUG", "UIUAUG"})
        EXPECT_TRUE(manager.FieldByName(right).AsBoolean()) << right;
    TRowSet cashier = Login("9999", "200", "5678", "");
    ASSERT_EQ(cashier.RowCount(), 1);
    // The cashier sells and takes the money (the payment commands' right), nothing more.
    EXPECT_TRUE(cashier.FieldByName("UIYAUG").AsBoolean());
    EXPECT_TRUE(cashier.FieldByName("UIKAUG").AsBoolean());
    // These eight and the two above make up the ten rights the manager was checked for, so a right
    // given to the cashier by mistake shows up here.
    for (const char* right : {"UIJAUG", "UITAUG", "UIPAUG", "UIHAUG", "UIMAUG", "UISAUG", "UIGAUG", "UIUAUG"})
        EXPECT_FALSE(cashier.FieldByName(right).AsBoolean()) << right;
}

// Two staff members with one login id: the password tells them apart; a
// row without a verifier takes no password at all.
TEST_P(StaffProceduresTest, LoginFindsTheStaffMemberWhosePasswordHolds)
{
    // Number 00000300 shares the login id 100 with the demo manager but has password 9090;
    // 00000400 has an id of its own and no verifier. Both tuples must have the same type for the
    // braced list to compile, hence QString() and not a plain literal.
    for (const auto& [number, login, verifier] :
         {std::tuple{"00000300", "100", HashPassword("9090")}, std::tuple{"00000400", "400", QString()}}) {
        QSqlQuery q(Connection());
        q.prepare(QStringLiteral("INSERT INTO F0050 (UICMCD, UIADNB, UIBUUT, UIPUSR, UIPPAS, UIYAUG, ABNAME) "
                                 "VALUES ('9999', ?, '9999', ?, ?, 1, 'x')"));
        q.addBindValue(QString::fromLatin1(number));
        q.addBindValue(QString::fromLatin1(login));
        q.addBindValue(verifier);
        ASSERT_TRUE(q.exec());
    }
    // The same id answers a different number for each password: 9090 leads to 00000300 and 1234
    // still to 00000100, so the search may not stop at the first row with that id.
    EXPECT_EQ(Login("9999", "100", "9090", "").FieldByName("UIADNB").AsString(), "00000300");
    EXPECT_EQ(Login("9999", "100", "1234", "").FieldByName("UIADNB").AsString(), "00000100");
    EXPECT_TRUE(Login("9999", "400", "anything", "").IsEmpty());
    // An empty password is the telling case, because a comparison of plain texts could find it
    // equal to a missing verifier.
    EXPECT_TRUE(Login("9999", "400", "", "").IsEmpty());
}

TEST_P(StaffProceduresTest, UserListOfTheStore)
{
    QSqlQuery q(Connection());
    // A third member of the same company but of store 1234. The list of store 9999 must stay at
    // two rows, which fails if the procedure filters by company alone.
    ASSERT_TRUE(q.exec("INSERT INTO F0050 (UICMCD, UIADNB, UIBUUT, UIPUSR, ABNAME) VALUES ('9999', '00000300', '1234', '300', 'x')"));
    TRowSet rows = runner->Call("GP_SELECT_F0050_POS_USERLIST_local", {Param("@A_CMCD", "9999"), Param("@A_STCD", "9999")});
    ASSERT_EQ(rows.RowCount(), 2);
    // No row is chosen before the fields are read, so the order counts too: login id 100 has to
    // come first.
    EXPECT_EQ(rows.FieldByName("UIPUSR").AsString(), "100");
    EXPECT_EQ(rows.FieldByName("CDNAME").AsString(), QStringLiteral("점장"));
    for (const char* column : {"UICMCD", "UIADNB", "UIBAR", "UIUSER", "UIPPAS", "ABJIKC", "ABJIKK", "UIIAUG"})
        EXPECT_GE(rows.ColumnIndex(column), 0) << column;
}

TEST_P(StaffProceduresTest, PasswordChangeVerifiesAndStoresANewVerifier)
{
    // Gives back the RESULT field as text, so a refusal arrives as an ordinary answer, "NG", and
    // not as an exception.
    auto change = [this](const char* user, const char* current, const char* next) {
        return runner
            ->Call("GP_UPDATE_F0050_POS_PASSWD", {Param("@A_CMCD", "9999"), Param("@A_STCD", "9999"),
                                                  Param("@A_USID", user), Param("@A_PASS", current), Param("@A_NWPW", next)})
            .FieldByName("RESULT")
            .AsString();
    };
    // The refusals differ in one point each: a wrong current password, an empty new one, and an id
    // nobody has.
    EXPECT_EQ(change("200", "0000", "2468"), "NG");
    EXPECT_EQ(change("200", "5678", ""), "NG");
    EXPECT_EQ(change("300", "5678", "2468"), "NG");
    // Checked before the change that succeeds, to show that the three refusals left the old
    // verifier in place.
    EXPECT_TRUE(VerifyPassword("5678", Verifier("00000200")));

    EXPECT_EQ(change("200", "5678", "2468"), "OK");
    const QString verifier = Verifier("00000200");
    EXPECT_TRUE(VerifyPassword("2468", verifier));
    EXPECT_FALSE(VerifyPassword("5678", verifier));
    EXPECT_FALSE(verifier.contains("2468"));
    // The other member's password must still hold, which an UPDATE without the user in its
    // condition would break.
    EXPECT_TRUE(VerifyPassword("1234", Verifier("00000100")));
}

// Tests written with TEST_P run only for the parameters a suite is instantiated with, so this line
// belongs to the fixture above.
KV_DATABASE_TEST_SUITE(StaffProceduresTest);

}  // namespace
