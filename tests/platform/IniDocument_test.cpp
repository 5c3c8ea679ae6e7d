/*
 * Parses INI text with FromText, looks entries up with Value, edits them with SetValue and
 * compares the result with the exact text that ToText gives back. Whole documents are compared, so
 * a lost comment line, a moved key or a changed line ending shows as a difference. Section and key
 * names are matched in any letter case. The fixture tests at the end take the same documents
 * through Save and Load in a temporary folder and look at raw bytes, permissions and failures.
 */
#include "platform/IniDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

std::string Text(const TIniDocument& doc)
{
    // Compared as UTF-8 std::string, so the expected documents can be plain literals and gtest
    // prints a mismatch as text.
    return doc.ToText().toStdString();
}

TEST(IniDocument, ReadsSectionsKeysAndValues)
{
    const TIniDocument doc = TIniDocument::FromText(QStringLiteral(
        "; made by hand\n"
        "[SYSTEM]\n"
        "SIP=abc\n"
        "  TIP =  127.0.0.9  \n"
        "UPU=http://h/a=b\n"
        "EMPTY=\n"
        "[ Company ]\n"
        "CCD=가나다\n"
        "; PID=commented\n"
        "# SCD=commented\n"
        "no equals sign\n"
        "SIP=other section\n"));

    // A value of std::nullopt means the key must not be found, while QString() means it is found
    // with nothing after the '='. EMPTY and PID below are one of each.
    struct Case { const char* section; const char* key; std::optional<QString> value; };
    const Case cases[] = {
        {"SYSTEM", "SIP", QStringLiteral("abc")},
        {"system", "sip", QStringLiteral("abc")},              // any case
        {"SYSTEM", "TIP", QStringLiteral("127.0.0.9")},        // trimmed
        {"SYSTEM", "UPU", QStringLiteral("http://h/a=b")},     // split at the first '='
        {"SYSTEM", "EMPTY", QString()},
        {"COMPANY", "CCD", QStringLiteral("가나다")},
        {"COMPANY", "SIP", QStringLiteral("other section")},
        {"COMPANY", "PID", std::nullopt},
        {"COMPANY", "SCD", std::nullopt},
        {"SYSTEM", "CCD", std::nullopt},
        {"OPERATION", "SIP", std::nullopt},
    };
    for (const Case& k : cases) {
        const auto v = doc.Value(QLatin1String(k.section), QLatin1String(k.key));
        // Presence is compared first, because k.value may be dereferenced below only when both
        // sides hold a value.
        ASSERT_EQ(v.has_value(), k.value.has_value()) << k.section << " " << k.key;
        if (v)
            EXPECT_EQ(v->toStdString(), k.value->toStdString()) << k.section << " " << k.key;
    }
    // Sections come in file order, trimmed but in their written case: "[ Company ]" is listed as
    // "Company", although the rows above find it as COMPANY.
    EXPECT_EQ(doc.Sections(), (std::vector<QString>{"SYSTEM", "Company"}));
}

TEST(IniDocument, KeysBeforeAnySectionAreNoKeys)
{
    const TIniDocument doc = TIniDocument::FromText(QStringLiteral("SIP=1\n[SYSTEM]\nTIP=2\n"));
    // An empty section name is no way to reach the lines above the first header. They still belong
    // to the text and must survive ToText.
    EXPECT_FALSE(doc.Value(QString(), QStringLiteral("SIP")));
    EXPECT_EQ(doc.Value(QStringLiteral("SYSTEM"), QStringLiteral("TIP")), QStringLiteral("2"));
    // Unchanged, the text comes back as it was.
    EXPECT_EQ(Text(doc), "SIP=1\n[SYSTEM]\nTIP=2\n");
}

TEST(IniDocument, FirstOfTwoEqualKeysCounts)
{
    // K stands here three times: as K, as k in the same section, and in a second [S] block.
    // Reading and writing must settle on the same line, the first; if SetValue changed a later
    // one, Value would go on returning 1.
    TIniDocument doc = TIniDocument::FromText(QStringLiteral("[S]\nK=1\nk=2\n[S]\nK=3\n"));
    EXPECT_EQ(doc.Value(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("1"));
    doc.SetValue(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("9"));
    EXPECT_EQ(Text(doc), "[S]\nK=9\nk=2\n[S]\nK=3\n");
}

TEST(IniDocument, ByteOrderMarkAndCarriageReturnsAreDropped)
{
    // Left in place, the mark would stand before the '[' and hide the first header, so A and B
    // would belong to no section. The last line has no line break: B is still read, and ToText
    // closes it with a line feed.
    const TIniDocument doc =
        TIniDocument::FromText(QString(QChar(0xFEFF)) + QStringLiteral("[S]\r\nA=1\r\nB=2"));
    EXPECT_EQ(doc.Value(QStringLiteral("S"), QStringLiteral("A")), QStringLiteral("1"));
    EXPECT_EQ(doc.Value(QStringLiteral("S"), QStringLiteral("B")), QStringLiteral("2"));
    EXPECT_EQ(Text(doc), "[S]\nA=1\nB=2\n");
}

TEST(IniDocument, WritingChangesOnlyItsKey)
{
    TIniDocument doc = TIniDocument::FromText(QStringLiteral(
        "; keep me\n"
        "[SYSTEM]\n"
        "SIP = old\n"
        "PDT=kept\n"
        "\n"
        "[OTHER]\n"
        "X=1\n"));
    // The lower-case name finds [SYSTEM], and the line is written anew without the blanks round
    // its '=', so "SIP = old" becomes "SIP=new".
    doc.SetValue(QStringLiteral("system"), QStringLiteral("SIP"), QStringLiteral("new"));  // replaced in place
    // The new line goes before the blank line that ends the section, so the gap to [OTHER] stays
    // where it was.
    doc.SetValue(QStringLiteral("SYSTEM"), QStringLiteral("TIP"), QStringLiteral("127.0.0.1"));  // after the last entry
    doc.SetValue(QStringLiteral("OPERATION"), QStringLiteral("AVN"), QStringLiteral("0"));  // new section at the end
    // This key must join the section made by the call before; a second [OPERATION] header would
    // show in the text.
    doc.SetValue(QStringLiteral("OPERATION"), QStringLiteral("WTH"), QStringLiteral("3"));
    EXPECT_EQ(Text(doc),
              "; keep me\n"
              "[SYSTEM]\n"
              "SIP=new\n"
              "PDT=kept\n"
              "TIP=127.0.0.1\n"
              "\n"
              "[OTHER]\n"
              "X=1\n"
              "[OPERATION]\n"
              "AVN=0\n"
              "WTH=3\n");
    EXPECT_EQ(doc.Value(QStringLiteral("SYSTEM"), QStringLiteral("SIP")), QStringLiteral("new"));
    EXPECT_EQ(doc.Value(QStringLiteral("OPERATION"), QStringLiteral("WTH")), QStringLiteral("3"));
}

TEST(IniDocument, AKeyIsAddedToAnEmptySectionAndTheEmptyDocument)
{
    // [A] has no entry to add after, so the key must come right below its header. One line further
    // down it would belong to [B].
    TIniDocument doc = TIniDocument::FromText(QStringLiteral("[A]\n[B]\nK=1\n"));
    doc.SetValue(QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("2"));
    EXPECT_EQ(Text(doc), "[A]\nK=2\n[B]\nK=1\n");

    TIniDocument empty;
    EXPECT_EQ(Text(empty), "");
    EXPECT_TRUE(empty.Sections().empty());
    empty.SetValue(QStringLiteral("SYSTEM"), QStringLiteral("SIP"), QString());
    EXPECT_EQ(Text(empty), "[SYSTEM]\nSIP=\n");
    // An optional without a value is not equal to QString(), so this also shows that the key
    // exists with an empty value.
    EXPECT_EQ(empty.Value(QStringLiteral("SYSTEM"), QStringLiteral("SIP")), QString());
}

TEST(IniDocument, WhatWouldBreakALineIsRefusedWithoutTheValue)
{
    struct Case { const char* section; const char* key; QString value; };
    // Each row would read back as something other than what was set. A line feed in the value
    // would start a second key, ";K" would become a comment, "K=" would be split at its own '=',
    // and " S" would be trimmed to "S".
    const Case cases[] = {
        {"S", "K", QStringLiteral("secret\nINJECTED=1")},
        {"S", "K", QStringLiteral("secret\r")},
        {"S", "K", QStringLiteral("sec") + QChar(0) + QStringLiteral("ret")},
        {"", "K", QStringLiteral("secret")},
        {"S]", "K", QStringLiteral("secret")},
        {"S\n", "K", QStringLiteral("secret")},
        {" S", "K", QStringLiteral("secret")},
        {"S", "", QStringLiteral("secret")},
        {"S", "K=", QStringLiteral("secret")},
        {"S", "[K", QStringLiteral("secret")},
        {"S", ";K", QStringLiteral("secret")},
        {"S", "#K", QStringLiteral("secret")},
        {"S", "K ", QStringLiteral("secret")},
    };
    for (const Case& k : cases) {
        // A new document for each row, so that a row wrongly accepted can't spoil the ones after
        // it.
        TIniDocument doc = TIniDocument::FromText(QStringLiteral("[S]\nK=1\n"));
        try {
            doc.SetValue(QLatin1String(k.section), QLatin1String(k.key), k.value);
            ADD_FAILURE() << "accepted [" << k.section << "] " << k.key;
        } catch (const std::invalid_argument& e) {
            // An exception's text is easily logged or shown, so it may say what was refused but
            // must not repeat the value.
            EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << e.what();
        }
        // The check has to come before any change: after a refusal the document is still the one
        // that was parsed.
        EXPECT_EQ(Text(doc), "[S]\nK=1\n") << k.section << " " << k.key;
    }
}

// gtest builds a new fixture for each test, so each one starts with an empty folder of its own.
class IniDocumentFile : public testing::Test {
protected:
    QString path(const char* name = "a.ini") const { return dir.path() + '/' + QLatin1String(name); }
    // A file that can't be opened gives the same empty array as an empty file, so only an
    // expectation with content proves that the file was written.
    QByteArray bytes(const QString& file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

TEST_F(IniDocumentFile, AMissingFileIsTheEmptyDocument)
{
    const TIniDocument doc = TIniDocument::Load(path());
    EXPECT_EQ(Text(doc), "");
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(IniDocumentFile, SavesUtf8WithLineFeedsForItsOwnerOnly)
{
    TIniDocument doc;
    doc.SetValue(QStringLiteral("OPERATION"), QStringLiteral("WTH"), QStringLiteral("맑"));
    doc.Save(path());
    // The one Korean character is the three bytes EB A7 91 in UTF-8. Comparing bytes rather than
    // text also catches a carriage return or a byte order mark.
    EXPECT_EQ(bytes(path()), QByteArray("[OPERATION]\nWTH=\xEB\xA7\x91\n"));
    // Qt reports the current user's rights in bits of their own beside the owner's. They are
    // masked out, and what is left must be exactly read and write for the owner.
    EXPECT_EQ(QFile::permissions(path()) & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);

    // A file that others could read is narrowed on the next save.
    ASSERT_TRUE(QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    TIniDocument::Load(path()).Save(path());
    EXPECT_EQ(QFile::permissions(path()) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);

    const TIniDocument again = TIniDocument::Load(path());
    EXPECT_EQ(again.Value(QStringLiteral("operation"), QStringLiteral("wth")), QStringLiteral("맑"));
}

TEST_F(IniDocumentFile, FailuresThrowAndLeaveTheFileAlone)
{
    // A folder where the file should be: it can't be read as a file, and
    // it can't be replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.ini")));
    EXPECT_THROW(TIniDocument::Load(path("taken.ini")), std::runtime_error);
    EXPECT_THROW(TIniDocument().Save(path("taken.ini")), std::runtime_error);

    // A folder that does not exist can't take a file.
    EXPECT_THROW(TIniDocument().Save(path("missing/a.ini")), std::runtime_error);
}

}  // namespace
