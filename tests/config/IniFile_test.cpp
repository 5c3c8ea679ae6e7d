// Reading and writing the ini file's keys: round trips, the reading rules of
// each kind, what a save keeps, and the failures.
#include "ConfigFields.h"
#include "IniFileFixture.h"

#include <QDir>

using namespace configtest;

namespace {

using S = QString;

// Every field the ini file keeps, as ShopRecord() holds it.
std::vector<FieldRow> ShopRows()
{
    // These rows must agree with ShopRecord() field by field, since the tests save that record and
    // compare against this list. Several numbers sit at the edge of their type: -32768 for qint16,
    // -128 and 127 for qint8, 2147483647 for qint32. The password carries a space and the
    // characters =;#[], which would upset the ini syntax if they were written in clear.
    // QChar(0xB9D1) is 맑, the text expected under WTH.
    return {
        FIELD(CnServerIP, S("본사.example.com")),
        FIELD(CnServerPort, S("8443")),
        FIELD(CnCheckIP, S("127.0.0.5")),
        FIELD(CnCheckInteval, qint16(-32768)),
        FIELD(CnLocalIP, S("127.0.0.6")),
        FIELD(CnLocalDBName, S("매장DB")),
        FIELD(CnLocalID, S("pos")),
        FIELD(CnLocalPW, S("비밀 번호=;#[x]")),
        FIELD(CnLocalVer, qint8(127)),
        FIELD(CnConnTarget, true),
        FIELD(CnUpdate, S("http://127.0.0.4:8080/")),
        FIELD(CnUpdateProg, S("Updater2.exe")),
        FIELD(CnTcpTp, qint8(-128)),
        FIELD(CnTcpIp, S("127.0.0.7")),
        FIELD(CnTcpPt, qint32(2147483647)),
        FIELD(CnTerminalKey, S("tk-AbCdEf0123456789")),
        FIELD(CnUpdatePublicKey, S("11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=")),
        FIELD(CompanyCode, S("1234")),
        FIELD(StoreCode, S("0007")),
        FIELD(PosID, S("03")),
        FIELD(VANIndex, qint8(1)),
        FIELD(CashTrayCount, qint32(2)),
        FIELD(SaleToday, qint32(-40)),
        FIELD(VisitorsToday, qint32(17)),
        FIELD(RefillToday, qint32(6)),
        FIELD(Weather, QChar(0xB9D1)),
    };
}

// Every field as an empty file reads it.
std::vector<FieldRow> EmptyFileRows()
{
    return {
        FIELD(CnServerIP, S()),
        FIELD(CnServerPort, S()),
        FIELD(CnCheckIP, S()),
        FIELD(CnCheckInteval, qint16(0)),
        FIELD(CnLocalIP, S()),
        FIELD(CnLocalDBName, S()),
        FIELD(CnLocalID, S()),
        FIELD(CnLocalPW, S()),
        FIELD(CnLocalVer, qint8(0)),
        FIELD(CnConnTarget, false),
        FIELD(CnUpdate, S()),
        FIELD(CnUpdateProg, S()),
        FIELD(CnTcpTp, qint8(0)),
        FIELD(CnTcpIp, S("127.0.0.1")),
        FIELD(CnTcpPt, qint32(20307)),
        FIELD(CnTerminalKey, S()),
        FIELD(CnUpdatePublicKey, S()),
        FIELD(CompanyCode, S()),
        FIELD(StoreCode, S()),
        FIELD(PosID, S()),
        FIELD(VANIndex, qint8(0)),
        FIELD(CashTrayCount, qint32(0)),
        FIELD(SaleToday, qint32(0)),
        FIELD(VisitorsToday, qint32(0)),
        FIELD(RefillToday, qint32(0)),
        FIELD(Weather, QChar('0')),
    };
}

// Section and key of each text that is stored enciphered. All of them belong to SYSTEM or COMPANY,
// so SaveConnection needs the cipher while SaveCntCnf, which writes OPERATION, works without it. A
// key that changes between plain and enciphered has to move between this table and the plain one
// in EachKindIsStoredInItsOwnForm.
const char* const kEnciphered[][2] = {
    {"SYSTEM", "SIP"}, {"SYSTEM", "SPO"}, {"SYSTEM", "CIP"}, {"SYSTEM", "LIP"},
    {"SYSTEM", "LDB"}, {"SYSTEM", "LID"}, {"SYSTEM", "LPW"}, {"SYSTEM", "UPU"},
    {"SYSTEM", "UPP"}, {"SYSTEM", "TKY"}, {"COMPANY", "CCD"}, {"COMPANY", "SCD"},
    {"COMPANY", "PID"},
};

}  // namespace

TEST_F(IniFileTest, EveryKeyComesBackAsSaved)
{
    // Both saves are needed for a full round trip: SaveConnection writes SYSTEM and COMPANY,
    // SaveCntCnf writes OPERATION. With one left out, its fields would come back as defaults and
    // fail the comparison below.
    gConfig = ShopRecord();
    ASSERT_TRUE(cm.SaveConnection());
    ASSERT_TRUE(cm.SaveCntCnf());

    // Without this reset the loop would compare the values set above with themselves, and a load
    // that did nothing would pass.
    gConfig = TMyConfig{};
    ASSERT_TRUE(cm.LoadConnection());
    for (const FieldRow& row : ShopRows())
        ExpectField(row, gConfig);
    EXPECT_EQ(logText(), QString()) << "nothing to report";
}

TEST_F(IniFileTest, EachKindIsStoredInItsOwnForm)
{
    gConfig = ShopRecord();
    ASSERT_TRUE(cm.SaveConnection());
    ASSERT_TRUE(cm.SaveCntCnf());

    // The expected text in the file, not the value after loading: numbers in decimal with a
    // leading minus where negative, the flag true as 1, the weather as the character itself. TIP
    // and UPK are the SYSTEM texts kept in clear.
    const struct { const char* section; const char* key; const char* text; } plain[] = {
        {"SYSTEM", "CIV", "-32768"},  {"SYSTEM", "LVR", "127"}, {"SYSTEM", "CNT", "1"},
        {"SYSTEM", "TTP", "-128"},    {"SYSTEM", "TIP", "127.0.0.7"},
        {"SYSTEM", "TPT", "2147483647"},
        {"SYSTEM", "UPK", "11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo="},
        {"OPERATION", "AVN", "1"},    {"OPERATION", "CTC", "2"}, {"OPERATION", "STD", "-40"},
        {"OPERATION", "VZT", "17"},   {"OPERATION", "RFT", "6"}, {"OPERATION", "WTH", "맑"},
    };
    // fromUtf8 matters for the weather row, whose expected text isn't ASCII.
    for (const auto& k : plain)
        EXPECT_EQ(stored(k.section, k.key), QString::fromUtf8(k.text)) << k.key;

    const QString text = QString::fromUtf8(fileBytes(iniPath()));
    // Three checks for each key: it is present, its stored text isn't empty, and it deciphers to
    // something. The last holds because ShopRecord() has no empty text among these fields.
    // Presence is an ASSERT because the next line dereferences the optional, which is undefined
    // when it holds nothing.
    for (const auto& k : kEnciphered) {
        const std::optional<QString> value = stored(k[0], k[1]);
        ASSERT_TRUE(value) << k[1];
        EXPECT_FALSE(value->isEmpty()) << k[1];
        EXPECT_FALSE(deciphered(k[0], k[1]).isEmpty()) << k[1];
    }
    // No clear text of an enciphered key shows anywhere in the file.
    for (const QString& secret : {ShopRecord().CnLocalPW, ShopRecord().CnTerminalKey, ShopRecord().CnServerIP,
                                  ShopRecord().CnLocalDBName, QStringLiteral("Updater2.exe")})
        EXPECT_FALSE(text.contains(secret)) << secret.toStdString();
}

TEST_F(IniFileTest, TextsUpToTheCipherLimitComeBack)
{
    // 75 Hangul syllables: 150 bytes in code page 949, just inside the limit.
    const QString longest = QString(75, QChar(0xAC00)) + QLatin1Char('x');
    // The added x takes one byte more, so the password is 75 * 2 + 1 = 151 bytes. One syllable
    // more than the 75, 76 * 2 = 152 bytes, is already refused, as the failure tests below show.
    gConfig = ShopRecord();
    gConfig.CnLocalPW = longest;
    gConfig.CnServerIP.clear();   // an empty text is enciphered like any other
    ASSERT_TRUE(cm.SaveConnection());
    // value_or turns a missing key into an empty text, so this fails both when SIP wasn't written
    // and when it was written with nothing after the equals sign.
    EXPECT_FALSE(stored("SYSTEM", "SIP").value_or(QString()).isEmpty());

    gConfig = TMyConfig{};
    ASSERT_TRUE(cm.LoadConnection());
    EXPECT_EQ(gConfig.CnLocalPW, longest);
    EXPECT_EQ(gConfig.CnServerIP, QString());
    EXPECT_EQ(logText(), QString()) << "an enciphered empty text is no failure";
}

TEST_F(IniFileTest, AnEmptyFileReadsEveryDefault)
{
    writeFile(iniPath(), QByteArray());
    // The record is filled first so that the load has to overwrite every field. The port, for
    // instance, must go from 2147483647 to 20307; a load that skipped missing keys would leave the
    // old number standing.
    gConfig = ShopRecord();
    ASSERT_TRUE(cm.LoadConnection());
    for (const FieldRow& row : EmptyFileRows())
        ExpectField(row, gConfig);
}

TEST_F(IniFileTest, ValuesAreReadByTheRulesOfTheirKind)
{
    // One line of ini text, the section it goes under, and the one field checked after the load.
    struct Case {
        const char* lines;   // below the section header
        const char* section;
        FieldRow row;
    };
    // The range rows step just past a type's limit: 32768 is one above the qint16 maximum and
    // reads 0, 2147483648 is one above the qint32 maximum and reads the port's own default, 20307.
    // Values aren't clamped or wrapped. For texts, a key that is present but empty differs from a
    // missing one: TIP= reads an empty address, whereas a file without TIP reads 127.0.0.1. The
    // row with tip under system shows that names match in any case and that spaces around the
    // equals sign are dropped.
    const Case cases[] = {
        // numbers: a text that is no whole number, or does not fit the field, reads the default
        {"CIV=30", "SYSTEM", FIELD(CnCheckInteval, qint16(30))},
        {"CIV= -5 ", "SYSTEM", FIELD(CnCheckInteval, qint16(-5))},
        {"CIV=abc", "SYSTEM", FIELD(CnCheckInteval, qint16(0))},
        {"CIV=", "SYSTEM", FIELD(CnCheckInteval, qint16(0))},
        {"CIV=1.5", "SYSTEM", FIELD(CnCheckInteval, qint16(0))},
        {"CIV=32768", "SYSTEM", FIELD(CnCheckInteval, qint16(0))},
        {"CIV=-32768", "SYSTEM", FIELD(CnCheckInteval, qint16(-32768))},
        {"LVR=96", "SYSTEM", FIELD(CnLocalVer, qint8(96))},
        {"LVR=200", "SYSTEM", FIELD(CnLocalVer, qint8(0))},
        {"TTP=2", "SYSTEM", FIELD(CnTcpTp, qint8(2))},
        {"TTP=0x2", "SYSTEM", FIELD(CnTcpTp, qint8(0))},
        {"TPT=30001", "SYSTEM", FIELD(CnTcpPt, qint32(30001))},
        {"TPT=+8080", "SYSTEM", FIELD(CnTcpPt, qint32(8080))},
        {"TPT=port", "SYSTEM", FIELD(CnTcpPt, qint32(20307))},
        {"TPT=2147483648", "SYSTEM", FIELD(CnTcpPt, qint32(20307))},
        {"XYZ=1", "SYSTEM", FIELD(CnTcpPt, qint32(20307))},
        {"AVN=1", "OPERATION", FIELD(VANIndex, qint8(1))},
        {"STD=40", "OPERATION", FIELD(SaleToday, qint32(40))},
        {"VZT=x", "OPERATION", FIELD(VisitorsToday, qint32(0))},
        // flags: any whole number but 0 is true; anything else false
        {"CNT=1", "SYSTEM", FIELD(CnConnTarget, true)},
        {"CNT=2", "SYSTEM", FIELD(CnConnTarget, true)},
        {"CNT=-1", "SYSTEM", FIELD(CnConnTarget, true)},
        {"CNT=0", "SYSTEM", FIELD(CnConnTarget, false)},
        {"CNT=true", "SYSTEM", FIELD(CnConnTarget, false)},
        {"CNT=", "SYSTEM", FIELD(CnConnTarget, false)},
        // plain texts, as edited by hand
        {"TIP=10.0.0.5", "SYSTEM", FIELD(CnTcpIp, S("10.0.0.5"))},
        {"TIP=", "SYSTEM", FIELD(CnTcpIp, S())},
        {"tip = 10.0.0.6", "system", FIELD(CnTcpIp, S("10.0.0.6"))},
        {"UPK=abc", "SYSTEM", FIELD(CnUpdatePublicKey, S("abc"))},
        // the weather: its first character; an empty or missing one is "0"
        {"WTH=3", "OPERATION", FIELD(Weather, QChar('3'))},
        {"WTH=12", "OPERATION", FIELD(Weather, QChar('1'))},
        {"WTH=", "OPERATION", FIELD(Weather, QChar('0'))},
        {"RFT=1", "OPERATION", FIELD(Weather, QChar('0'))},
    };
    for (const Case& k : cases) {
        // Starting with a QByteArray makes each + a concatenation; two bare char pointers couldn't
        // be added. The file is rewritten whole, so nothing from the case before remains in it.
        writeFile(iniPath(), QByteArray("[") + k.section + "]\n" + k.lines + "\n");
        // Refilled for each case, so that a default is seen to be assigned: for CIV=abc the field
        // must change from -32768 to 0.
        gConfig = ShopRecord();
        // The load succeeds even for a malformed number. A bad value costs that field its setting
        // and doesn't fail the whole read.
        ASSERT_TRUE(cm.LoadConnection()) << k.lines;
        ExpectField(k.row, gConfig);
    }
}

TEST_F(IniFileTest, AHandEditedAddressIsUsedAndWrittenBackUnchanged)
{
    gConfig = ShopRecord();
    ASSERT_TRUE(cm.SaveConnection());
    // The edit goes through TIniDocument and not through cm, as a change from outside the program
    // would. TIP is kept in clear, so the address can be set as it is.
    TIniDocument doc = TIniDocument::Load(iniPath());
    doc.SetValue(QStringLiteral("SYSTEM"), QStringLiteral("TIP"), QStringLiteral("192.168.10.20"));
    doc.Save(iniPath());

    ASSERT_TRUE(cm.LoadConnection());
    EXPECT_EQ(gConfig.CnTcpIp, QStringLiteral("192.168.10.20"));
    // Saved straight from what was loaded, so the address has to survive reading and writing
    // without being enciphered or altered.
    ASSERT_TRUE(cm.SaveConnection());
    EXPECT_EQ(stored("SYSTEM", "TIP"), QStringLiteral("192.168.10.20"));
}

TEST_F(IniFileTest, ATextThatCantBeDecipheredReadsEmptyAndIsLoggedOnceWithoutItsValue)
{
    gConfig = ShopRecord();
    ASSERT_TRUE(cm.SaveConnection());
    // A well-formed cipher text made under a different key. Together with the garbage below it
    // covers both ways a value can fail: wrong key and wrong form.
    const QString otherKeys = Encrypt(QStringLiteral("Zz9yX8wV7uT6"), QStringLiteral("10.9.8.7"));
    TIniDocument doc = TIniDocument::Load(iniPath());
    doc.SetValue(QStringLiteral("SYSTEM"), QStringLiteral("SIP"), otherKeys);            // another installation's key
    doc.SetValue(QStringLiteral("SYSTEM"), QStringLiteral("LPW"), QStringLiteral("garbage"));  // damaged
    doc.SetValue(QStringLiteral("COMPANY"), QStringLiteral("PID"), enciphered(QString()));  // a true empty text
    doc.Save(iniPath());

    // Undecipherable texts don't fail the load, unlike a missing cipher library or key. The fields
    // concerned read empty and the rest is still filled in.
    ASSERT_TRUE(cm.LoadConnection());
    EXPECT_EQ(gConfig.CnServerIP, QString());
    EXPECT_EQ(gConfig.CnLocalPW, QString());
    EXPECT_EQ(gConfig.PosID, QString());
    EXPECT_EQ(gConfig.CompanyCode, QStringLiteral("1234")) << "the others are read as usual";

    const QString log = logText();
    // One line break means one log line for both failed keys, not one each.
    EXPECT_EQ(log.count(QLatin1Char('\n')), 1) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("TCM.LoadConnection: SYSTEM SIP, SYSTEM LPW can't be deciphered")))
        << log.toStdString();
    // PID deciphers to an empty text, which is a valid result. It has to be told apart from a
    // failure, although PosID ends up empty just like the two damaged fields.
    EXPECT_FALSE(log.contains(QStringLiteral("PID"))) << log.toStdString();
    EXPECT_FALSE(log.contains(otherKeys)) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("garbage"))) << log.toStdString();
}

TEST_F(IniFileTest, SavesKeepUnknownSectionsKeysAndLines)
{
    // The file starts with a comment, a key and a section the program doesn't write, a blank line,
    // and an OPERATION section that already exists but lacks the program's keys.
    writeFile(iniPath(),
              "; written by the installer\n"
              "[SYSTEM]\n"
              "PDT=lastattempt\n"
              "Custom=kept value\n"
              "\n"
              "[EXTRA]\n"
              "X=1\n"
              "[OPERATION]\n"
              "Other=2\n");
    gConfig = ShopRecord();
    ASSERT_TRUE(cm.SaveConnection());
    ASSERT_TRUE(cm.SaveCntCnf());

    const QString text = QString::fromUtf8(fileBytes(iniPath()));
    // New keys go in directly after the last key of their section, ahead of the blank line that
    // separates it from the next: SIP follows Custom, not the gap before EXTRA.
    EXPECT_TRUE(text.startsWith(QStringLiteral("; written by the installer\n[SYSTEM]\nPDT=lastattempt\n"
                                               "Custom=kept value\nSIP=")))
        << text.toStdString();
    EXPECT_EQ(stored("EXTRA", "X"), QStringLiteral("1"));
    EXPECT_EQ(stored("OPERATION", "Other"), QStringLiteral("2"));
    EXPECT_EQ(stored("SYSTEM", "Custom"), QStringLiteral("kept value"));
    // Existing sections keep their places, and COMPANY, the one that was missing, is added at the
    // end.
    EXPECT_EQ(TIniDocument::Load(iniPath()).Sections(),
              (std::vector<QString>{"SYSTEM", "EXTRA", "OPERATION", "COMPANY"}));
    gConfig = TMyConfig{};
    ASSERT_TRUE(cm.LoadConnection());
    for (const FieldRow& row : ShopRows())
        ExpectField(row, gConfig);
}

TEST_F(IniFileTest, SaveCntCnfWritesOnlyTheOperationKeys)
{
    gConfig = ShopRecord();
    ASSERT_TRUE(cm.SaveConnection());
    // The exact bytes of SYSTEM and COMPANY. Their length also marks where the OPERATION section
    // begins in the comparisons below.
    const QByteArray connection = fileBytes(iniPath());

    // Both fields belong to SYSTEM, one enciphered and one plain. If SaveCntCnf wrote more than
    // its own section, the bytes before OPERATION would differ.
    gConfig.CnServerIP = QStringLiteral("changed");
    gConfig.CnTcpIp = QStringLiteral("changed");
    ASSERT_TRUE(cm.SaveCntCnf());
    const QByteArray after = fileBytes(iniPath());
    EXPECT_TRUE(after.startsWith(connection)) << "SYSTEM and COMPANY as they were";
    // Compares the whole tail, so order, spelling and line ends of the six keys are fixed too, and
    // an extra key would fail.
    EXPECT_EQ(QString::fromUtf8(after.mid(connection.size())).toStdString(),
              "[OPERATION]\nAVN=1\nCTC=2\nSTD=-40\nVZT=17\nRFT=6\nWTH=맑\n");

    // A second save changes the values in place.
    gConfig.SaleToday = 41;
    gConfig.Weather = QLatin1Char('2');
    ASSERT_TRUE(cm.SaveCntCnf());
    // Just STD and WTH differ from the first save. The section isn't appended a second time and
    // its keys keep their order.
    EXPECT_EQ(QString::fromUtf8(fileBytes(iniPath()).mid(connection.size())).toStdString(),
              "[OPERATION]\nAVN=1\nCTC=2\nSTD=41\nVZT=17\nRFT=6\nWTH=2\n");
}

TEST_F(IniFileTest, SaveConnectionWritesOnlySystemAndCompany)
{
    writeFile(iniPath(), "[OPERATION]\nAVN=1\n");
    gConfig = ShopRecord();
    // The file says 1 and the record now says 0, so a SaveConnection that touched AVN would show
    // up as a changed value.
    gConfig.VANIndex = 0;
    ASSERT_TRUE(cm.SaveConnection());
    EXPECT_EQ(stored("OPERATION", "AVN"), QStringLiteral("1"));
    // STD isn't in the file beforehand, so its absence shows that no OPERATION key was added. The
    // optional converts to false when the key is missing.
    EXPECT_FALSE(stored("OPERATION", "STD"));
    EXPECT_EQ(TIniDocument::Load(iniPath()).Sections(),
              (std::vector<QString>{"OPERATION", "SYSTEM", "COMPANY"}));
}

TEST_F(IniFileTest, SaveRPosWritesTheSameKeysIntoTheSiblingFile)
{
    gConfig = ShopRecord();
    ASSERT_TRUE(cm.SaveConnection());
    const QByteArray own = fileBytes(iniPath());

    // The record now differs from the terminal's own file. The sibling must therefore receive the
    // current gConfig, not a copy of the file saved above.
    gConfig.CnTcpIp = QStringLiteral("127.0.0.8");
    gConfig.PosID = QStringLiteral("04");
    ASSERT_TRUE(cm.SaveRPos());
    EXPECT_EQ(fileBytes(iniPath()), own) << "the terminal's own file is left alone";

    const TIniDocument sibling = TIniDocument::Load(rposPath());
    EXPECT_EQ(sibling.Sections(), (std::vector<QString>{"SYSTEM", "COMPANY"}));
    // The helpers take the path as a third argument; without it they look in the terminal's own
    // file.
    EXPECT_EQ(deciphered("SYSTEM", "LPW", rposPath()), ShopRecord().CnLocalPW);
    EXPECT_EQ(deciphered("COMPANY", "PID", rposPath()), QStringLiteral("04"));
    EXPECT_EQ(stored("SYSTEM", "TIP", rposPath()), QStringLiteral("127.0.0.8"));
    EXPECT_EQ(stored("SYSTEM", "TPT", rposPath()), QStringLiteral("2147483647"));
    EXPECT_FALSE(stored("OPERATION", "AVN", rposPath()));
    // Masked to two bits, so the owner's rights play no part; read access for the group or for
    // others makes the result non-zero.
    EXPECT_EQ(QFile::permissions(rposPath()) & (QFile::ReadGroup | QFile::ReadOther), 0);

    // The same keys as the terminal's own file.
    for (const char* key : {"SIP", "SPO", "CIP", "CIV", "LIP", "LDB", "LID", "LPW", "LVR", "CNT", "UPU",
                            "UPP", "TTP", "TIP", "TPT", "TKY", "UPK"})
        EXPECT_TRUE(sibling.Value(QStringLiteral("SYSTEM"), QLatin1String(key)).has_value()) << key;
}

TEST_F(IniFileTest, SaveRPosThrowsWhatGoesWrong)
{
    // A folder with the sibling's name keeps a file from being written there. SaveRPos lets the
    // error out as an exception, whereas SaveConnection and SaveCntCnf catch it, log it and return
    // false. A caller of SaveRPos must be ready for that.
    ASSERT_TRUE(QDir(gsHomeDir).mkdir(QLatin1String(kRPosIniFileName)));   // a folder in the way
    gConfig = ShopRecord();
    EXPECT_THROW(cm.SaveRPos(), std::exception);

    gConfig.CnLocalPW = QString(76, QChar(0xAC00));   // 152 bytes: more than the cipher takes
    // With the folder gone the path is free again, so the second throw can come from the password
    // alone. It must happen without leaving a file behind, which the last check confirms.
    QDir(gsHomeDir).rmdir(QLatin1String(kRPosIniFileName));
    EXPECT_THROW(cm.SaveRPos(), std::exception);
    EXPECT_FALSE(QFile::exists(rposPath())) << "no half-written file";
}

TEST_F(IniFileTest, AFailedSaveLeavesTheFileAsItWas)
{
    gConfig = ShopRecord();
    ASSERT_TRUE(cm.SaveConnection());
    ASSERT_TRUE(cm.SaveCntCnf());
    const QByteArray before = fileBytes(iniPath());

    // change is a plain function pointer, which works because the lambdas capture nothing. save is
    // a pointer to a member, so each case can pick which of the two saves has to fail.
    struct Case { const char* what; void (*change)(TMyConfig&); bool (TCM::*save)(); const char* log; };
    // Each log text names the save, then the section and key at fault. The port must be a whole
    // number no greater than 65535, so 99999, 99a and an empty text are all refused. The address
    // with a line break would otherwise add a second SIP line to the file. A NUL as the weather is
    // refused with the same message as a line break.
    const Case cases[] = {
        {"a text too long for the cipher", [](TMyConfig& c) { c.CnLocalPW = QString(76, QChar(0xAC00)); },
         &TCM::SaveConnection, "TCM.SaveConnection Error:SYSTEM LPW: EncryptString refused"},
        {"a head-office port above 65535", [](TMyConfig& c) { c.CnServerPort = QStringLiteral("99999"); },
         &TCM::SaveConnection, "TCM.SaveConnection Error:SYSTEM SPO: the head-office port is not a port number: 99999"},
        {"a head-office port that is no number", [](TMyConfig& c) { c.CnServerPort = QStringLiteral("99a"); },
         &TCM::SaveConnection, "TCM.SaveConnection Error:SYSTEM SPO: the head-office port is not a port number: 99a"},
        {"no head-office port", [](TMyConfig& c) { c.CnServerPort.clear(); },
         &TCM::SaveConnection, "TCM.SaveConnection Error:SYSTEM SPO: the head-office port is not a port number: "},
        {"a line break in a plain text", [](TMyConfig& c) { c.CnTcpIp = QStringLiteral("1.2.3.4\nSIP=x"); },
         &TCM::SaveConnection, "TCM.SaveConnection Error:A value with a line break can't be kept in an ini file: [SYSTEM] TIP"},
        {"a line break as the weather", [](TMyConfig& c) { c.Weather = QLatin1Char('\n'); },
         &TCM::SaveCntCnf, "TCM.SaveCntCnf Error:A value with a line break can't be kept in an ini file: [OPERATION] WTH"},
        {"a NUL as the weather", [](TMyConfig& c) { c.Weather = QChar(0); },
         &TCM::SaveCntCnf, "TCM.SaveCntCnf Error:A value with a line break can't be kept in an ini file: [OPERATION] WTH"},
    };
    for (const Case& k : cases) {
        // Cleared for each case; otherwise a message logged by an earlier one could satisfy the
        // check.
        QFile::remove(gsLogFile);
        gConfig = ShopRecord();
        // These changes are valid and sit in fields written by one save or the other. If a save
        // wrote keys to disk before meeting the bad one, the file would differ from its earlier
        // bytes.
        gConfig.CnServerIP = QStringLiteral("changed before the failure");
        gConfig.SaleToday = 99;
        k.change(gConfig);
        // The parentheses around cm.*k.save are required, since the call operator binds tighter
        // than .* does.
        EXPECT_FALSE((cm.*k.save)()) << k.what;
        EXPECT_EQ(fileBytes(iniPath()), before) << k.what;
        EXPECT_TRUE(logText().contains(QLatin1String(k.log))) << k.what << ": " << logText().toStdString();
        // 가 is QChar(0xAC00), the syllable the overlong password is made of, so this shows that
        // the refused password doesn't reach the log.
        EXPECT_FALSE(logText().contains(QStringLiteral("가가가"))) << k.what;
    }
}

TEST_F(IniFileTest, WithoutTheCipherLibraryReadsAndWritesFail)
{
    // Saved while the library is still there, so the load below finds enciphered values it can't
    // handle.
    gConfig = ShopRecord();
    ASSERT_TRUE(cm.SaveConnection());
    const QByteArray before = fileBytes(iniPath());
    gHandleEn = nullptr;   // as when dll/EnTavro.Dll failed to load

    // Here the load fails outright and stops at SIP, the first enciphered key. Reading every text
    // as empty would be worse: a later save could then replace good values with empty ones.
    EXPECT_FALSE(cm.LoadConnection());
    EXPECT_FALSE(cm.SaveConnection());
    EXPECT_TRUE(cm.SaveCntCnf()) << "the OPERATION keys are plain";
    // The earlier content still stands at the start of the file: the failed SaveConnection changed
    // nothing, and SaveCntCnf added its section behind it.
    EXPECT_TRUE(fileBytes(iniPath()).startsWith(before));
    const QString log = logText();
    EXPECT_TRUE(log.contains(QStringLiteral("TCM.LoadConnection Error:SYSTEM SIP: String cipher library"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("TCM.SaveConnection Error:SYSTEM SIP: String cipher library"))) << log.toStdString();
}

TEST_F(IniFileTest, WithoutACipherKeyNothingIsWrittenOrRead)
{
    gConfig = ShopRecord();
    gInstall.CipherKey.clear();
    EXPECT_FALSE(cm.SaveConnection());
    // The file didn't exist before, so a refused save must not create it, not even with the plain
    // keys alone.
    EXPECT_FALSE(QFile::exists(iniPath()));
    // This file holds a single plain key and nothing to decipher, yet the load still fails: a
    // cipher key is required whatever the file contains.
    writeFile(iniPath(), "[SYSTEM]\nTIP=10.0.0.1\n");
    EXPECT_FALSE(cm.LoadConnection());
    EXPECT_TRUE(logText().contains(QStringLiteral("TCM.LoadConnection Error:"))) << logText().toStdString();
}

TEST_F(IniFileTest, AFileThatCantBeReadFailsTheRead)
{
    // A folder under the ini file's name exists but can't be read as a file. That differs from an
    // empty file, which loads with defaults. The save fails as well, although its keys need no
    // cipher.
    ASSERT_TRUE(QDir(gsHomeDir).mkdir(QLatin1String(kIniFileName)));
    EXPECT_FALSE(cm.LoadConnection());
    EXPECT_FALSE(cm.SaveCntCnf());
    EXPECT_TRUE(logText().contains(QStringLiteral("TCM.LoadConnection Error:"))) << logText().toStdString();
    EXPECT_TRUE(logText().contains(QStringLiteral("TCM.SaveCntCnf Error:"))) << logText().toStdString();
}

TEST_F(IniFileTest, NothingIsReadOrWrittenBeforeTheFileIsNamed)
{
    // An empty file name makes all three calls return false, each with its own log entry, which
    // gives the count of 3 below.
    gIniFile.clear();
    EXPECT_FALSE(cm.LoadConnection());
    EXPECT_FALSE(cm.SaveConnection());
    EXPECT_FALSE(cm.SaveCntCnf());
    EXPECT_FALSE(QFile::exists(iniPath()));
    EXPECT_EQ(logText().count(QStringLiteral(" Error:")), 3) << logText().toStdString();
}
