// The in-memory master tables: their fields in order with types and sizes,
// their sort orders, the look-up keys the screens use, the cut of long texts
// and the calculated remainder of a set-menu group.
#include "engine/uKV_DataModule.h"
#include "localdb/MasterTables.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace {

// One expected table layout. The test compares both texts as whole strings, so the order of the
// fields, the letter case and the single blanks between them count as much as the types and sizes.
struct TLayoutCase {
    const char* table;
    // A calculated field carries "=calc" after its type, as in "IDCQTY:int=calc".
    const char* fields;    // "NAME:type[size]" separated by blanks, in declared order
    const char* order;     // IndexFieldNames
};

// Gives the short type word used in the expected layouts. Text alone carries its size, so a String
// field of size 3 becomes "text3". A type that has no case here gives an empty text; the field
// then shows as "NAME:" and the comparison fails instead of passing unnoticed.
QString typeText(TField f)
{
    switch (f.DataType()) {
    case TFieldType::Smallint: return QStringLiteral("small");
    case TFieldType::Integer: return QStringLiteral("int");
    case TFieldType::Float: return QStringLiteral("float");
    case TFieldType::Currency: return QStringLiteral("money");
    case TFieldType::Boolean: return QStringLiteral("flag");
    case TFieldType::DateTime: return QStringLiteral("time");
    case TFieldType::String: return QStringLiteral("text%1").arg(f.Size());
    }
    return {};
}

// Finds a table by the name it reports itself, so the layout test also checks that Name() matches
// the member. The comparison is case-sensitive: "VTB_F4400" is in capitals, the others start in
// small letters. The reference points into dm, which must outlive it.
TVirtualTable& tableNamed(TDM& dm, const QString& name)
{
    // A new master table has to be added here as well as to kLayouts, or its layout case ends in
    // the exception below.
    for (TVirtualTable* t : {&dm.vtb_CMCD, &dm.vtb_ITK1, &dm.vtb_ITK2, &dm.vtb_ITM, &dm.vtb_PtnM, &dm.vtb_PtnD,
                             &dm.vtb_SetGrp, &dm.vtb_SetGp, &dm.vtb_SetDtl, &dm.vtb_OPOM, &dm.vtb_OPOD,
                             &dm.vtb_evt_coupon, &dm.vtb_CKST, &dm.VTB_F4400}) {
        if (t->Name() == name)
            return *t;
    }
    // GoogleTest reports an exception that leaves a test body as a failure of that case, so a
    // mistyped table name in kLayouts can't pass.
    throw std::invalid_argument("no table " + name.toStdString());
}

// Empty on purpose: TEST_P needs a class that carries the parameter type, and each case builds its
// own TDM.
class MasterTableLayoutTest : public ::testing::TestWithParam<TLayoutCase> {};

// Writes the live fields in the same notation as the expected text and compares the two.
// OpenVTables is not called, so the fields and the sort order must already stand once TDM is
// constructed.
TEST_P(MasterTableLayoutTest, FieldsTypesSizesAndOrder)
{
    TDM dm;
    TVirtualTable& table = tableNamed(dm, QString::fromLatin1(GetParam().table));
    QStringList actual;
    // Walks by index because the declared order is part of what is checked.
    for (int i = 0; i < table.FieldCount(); ++i) {
        TField f = table.Fields(i);
        actual << f.FieldName() + ':' + typeText(f) + (f.IsCalculated() ? QStringLiteral("=calc") : QString());
    }
    // Both sides become std::string: the parameter is a plain char pointer, and this way the
    // contents are compared and a failure prints both lists readably.
    EXPECT_EQ(actual.join(u' ').toStdString(), std::string(GetParam().fields));
    EXPECT_EQ(table.IndexFieldNames().toStdString(), std::string(GetParam().order));
}

// The compiler joins neighbouring string literals without adding anything, so a field list that
// goes on in the next line must end with a blank. An empty last text means that the table declares
// no sort order. The few names in small letters, such as imtprc in vtb_ITM, are meant literally,
// since the comparison respects case.
const TLayoutCase kLayouts[] = {
    {"vtb_CMCD", "CDGUCD:text3 CDSSCD:text3 CDNAME:text50 CDLADT:time CDSNAM:text30", "CDGUCD;CDSSCD"},
    {"vtb_ITK1",
     "GKCMCD:text4 GKBUUT:text4 GKITTY:text3 GKGKID:text3 GKSEQ:small GKNAME:text50 GKUSFL:flag GKLADT:time",
     "GKSEQ"},
    {"vtb_ITK2",
     "MKCMCD:text4 MKBUUT:text4 MKITTY:text3 MKGKID:text3 MKMKID:text3 MKSEQ:small MKNAME:text50 MKUSFL:flag "
     "MKLADT:time",
     "MKSEQ"},
    {"vtb_ITM",
     "IMCMCD:text4 IMBUUT:text4 IMITNB:text6 IMITTY:text3 IMBAR:text30 IMRFID:text50 IMNAME:text50 IMSNAM:text30 "
     "IMENAM:text50 IMSTAN:text20 IMSTDT:text8 IMEDDT:text8 IMPGKI:text3 IMPMKI:text3 IMPRC1:money IMPRC2:money "
     "IMPRC3:money IMPUFL:flag IMCOLOR:text3 IMBDAN:text3 IMJDAN:text3 IMIDAN:text3 IMTDAN:text3 IMSDAN:text3 "
     "IMCDAN:text3 IMEDAN:text3 IMKSGU:text3 IMIDGU:text1 IMTXGU:text1 IMSTGU:text1 IMPSFL:flag IMJKFL:flag "
     "IMJUFL:flag IMBDFL:flag IMSDFL:flag IMPOFL:flag IMHIFL:flag IMHJFL:flag IMEVFL:flag IMOPLO:flag IMSSFL:flag "
     "IMFLAG:flag IMJOFL:flag IMSEQ:int IMOJDT:time IMUSFL:flag IMPORT:float IMPAMT:int IMDCRT:float IMDAMT:money "
     "IMJEGO:float IMPJDT:text20 IMLADT:time IMJUPR:small IMPRCH:flag imtprc:money imyprc1:int imcountfl:flag "
     "imldan:text3",
     "IMSEQ;IMITNB"},
    {"vtb_PtnM",
     "DPSEQ:int DPBIGO:text100 DPDAMT:money DPAMT:money DPDCRT:float DPMESU:int DPDOFL:flag DPDCFL:flag DPEDFL:flag "
     "DPSTDT:text8 DPEDDT:text8 DPBAR:text30 DPLADT:time DPGUBN:text1 DPDTL:int DPSDFL:flag DPNDMT:money "
     "DPADNB:text8 DPLIDT:int DPPDFL:flag",
     "DPSEQ;DPBAR"},
    {"vtb_PtnD",
     "DISEQ:int DIITNB:text6 DIDAMT:money DIDCRT:float DIDOFL:flag DIDCFL:flag DIAMT:money DISTDT:text8 "
     "DIEDDT:text8 DILADT:time DION:flag",
     "DISEQ;DIITNB"},
    {"vtb_SetGrp",
     "IDSEQ:int IDITNB:text6 IDGPNM:text30 IDLADT:time IDQTY:int IDNQTY:int IDHQTY:int IDCQTY:int=calc", ""},
    {"vtb_SetGp",
     "IDSEQ:int IDITNB:text6 IDGPNM:text30 IDLADT:time IDQTY:int IDNQTY:int IDHQTY:int IDCQTY:int=calc", ""},
    {"vtb_SetDtl", "ISSEQ:int ISITNB:text6 ISGUCD:text20 ISQTY:float ISLADT:time ISCSEQ:int", ""},
    {"vtb_OPOM",
     "NHCMCD:text4 NHBUUT:text4 NHSEQ:int NHBIGO:text100 NHAMT:money NHSTDT:time NHEDDT:time NHAMGU:text1 "
     "NHHERS:text3 NHFLAG:flag APON:flag",
     ""},
    {"vtb_OPOD",
     "NDCMCD:text4 NDBUUT:text4 NDSEQ:int NDNUMB:int NDITNB:text6 NDFLAG:flag NDHNQY:float NDQTY:float "
     "NDUPRC:money NDNAME:text50",
     "NDSEQ"},
    {"vtb_evt_coupon",
     "ECCMCD:text4 ECBUUT:text4 ECDATE:text8 ECSTTM:text4 ECEDTM:text4 ECITTY:text1 ECPGKI:text3 ECPMKI:text3 "
     "ECTERM:int ECCRDSVPT:int ECCSHSVPT:int ECRCVCRDPT:text20 ECRCVCSHPT:int ECUPDCHK:text1 ECDBLCHK:text1 "
     "ECTASACHK:text1 ECBAR:text20 ECTERM2:int ECLMTAMT:int ECAMT:int ECCNT:int ECCUTDECIMAL:text1 "
     "ECCUTCASE:text1 ECSTDAY:small ECFIXAMT:int ECMEMO:text40 ECSTDATE:time ECPERCNT:int ETERMGBN:text1 "
     "ECSTDD:text2 ECEDDD:text2",
     ""},
    {"vtb_CKST", "IRITNB:text6 IRJORI:text3", ""},
    {"VTB_F4400", "TIBAR:text20 TICHDATE:time TIAMT:int TIMESU:int", ""},
};

// The lambda names each case after its table, so a failure shows "vtb_ITM" instead of a running
// number. GoogleTest accepts only letters, digits and underscores here and wants the names unique,
// so a table can have one row in kLayouts.
INSTANTIATE_TEST_SUITE_P(Tables, MasterTableLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<TLayoutCase>& info) {
                             return std::string(info.param.table);
                         });

// Adds one posted row with just the three fields that the sorting and look-up test needs. The
// table must be open already.
void appendItem(TVirtualTable& items, const QString& code, const QString& barcode, int seq)
{
    items.Append();
    items.FieldByName(QStringLiteral("IMITNB")).SetAsString(code);
    items.FieldByName(QStringLiteral("IMBAR")).SetAsString(barcode);
    items.FieldByName(QStringLiteral("IMSEQ")).SetAsInteger(seq);
    items.Post();
}

// The rows go in as B2, A9, A1 and must come out as A9, A1, B2: IMSEQ 1 comes before 2, and
// between the two rows with 2 the item code decides.
TEST(MasterTablesTest, ItemsStaySortedByDisplayOrderAndAreFoundByCodeAndBarcode)
{
    TDM dm;
    ASSERT_TRUE(dm.OpenVTables());
    appendItem(dm.vtb_ITM, QStringLiteral("B2"), QStringLiteral("8801"), 2);
    appendItem(dm.vtb_ITM, QStringLiteral("A9"), QStringLiteral("8802"), 1);
    // Shares IMSEQ 2 with B2 but is added later, so only the second sort key, IMITNB, can bring it
    // to the front of the two.
    appendItem(dm.vtb_ITM, QStringLiteral("A1"), QStringLiteral("8803"), 2);

    QStringList order;
    for (dm.vtb_ITM.First(); !dm.vtb_ITM.Eof(); dm.vtb_ITM.Next())
        order << dm.vtb_ITM.FieldByName(QStringLiteral("IMITNB")).AsString();
    EXPECT_EQ(order, (QStringList{"A9", "A1", "B2"}));

    // Locate also moves the current row, which the next line reads. ASSERT stops here on a miss,
    // because the field would then come from some other row.
    ASSERT_TRUE(dm.vtb_ITM.Locate(QString::fromLatin1(MasterKeys::kItemBarcode), QStringLiteral("8803")));
    EXPECT_EQ(dm.vtb_ITM.FieldByName(QStringLiteral("IMITNB")).AsString(), QStringLiteral("A1"));
    ASSERT_TRUE(dm.vtb_ITM.Locate(QString::fromLatin1(MasterKeys::kItemCode), QStringLiteral("B2")));
    EXPECT_EQ(dm.vtb_ITM.FieldByName(QStringLiteral("IMBAR")).AsString(), QStringLiteral("8801"));
}

TEST(MasterTablesTest, CommonCodesAreFoundByGroupAndCode)
{
    TDM dm;
    ASSERT_TRUE(dm.OpenVTables());
    // Only the first element spells out std::tuple; the others take their type from it. The groups
    // go in as 59, 54, 59, so finding 54 at the front below proves the sorting and not the order
    // of entry.
    for (const auto& [group, code, name] : {std::tuple{"59", "002", "ICE"}, {"54", "001", "덜 맵게"}, {"59", "001", "HOT"}}) {
        dm.vtb_CMCD.Append();
        dm.vtb_CMCD.FieldByName(QStringLiteral("CDGUCD")).SetAsString(QString::fromLatin1(group));
        dm.vtb_CMCD.FieldByName(QStringLiteral("CDSSCD")).SetAsString(QString::fromLatin1(code));
        dm.vtb_CMCD.FieldByName(QStringLiteral("CDNAME")).SetAsString(QString::fromUtf8(name));
        dm.vtb_CMCD.Post();
    }
    dm.vtb_CMCD.First();
    EXPECT_EQ(dm.vtb_CMCD.FieldByName(QStringLiteral("CDGUCD")).AsString(), QStringLiteral("54"));
    // The key names two fields, so the values come as a list in the same order. Code 001 exists in
    // groups 54 and 59, and group 59 also has 002, so neither part alone would lead to HOT for
    // certain.
    ASSERT_TRUE(dm.vtb_CMCD.Locate(QString::fromLatin1(MasterKeys::kCommonCode), QVariantList{"59", "001"}));
    EXPECT_EQ(dm.vtb_CMCD.FieldByName(QStringLiteral("CDNAME")).AsString(), QStringLiteral("HOT"));
}

TEST(MasterTablesTest, TextsAreCutToTheirSizeInCodePageBytes)
{
    TDM dm;
    ASSERT_TRUE(dm.OpenVTables());
    // At two bytes a syllable, the 50 bytes of IMNAME hold 25 of them. A cut that counted
    // characters would leave all 26 in place, so this text tells the two ways apart.
    const QString name26 = QString(26, QChar(0xAC00));   // 26 Hangul syllables, 52 bytes
    dm.vtb_ITM.Append();
    dm.vtb_ITM.FieldByName(QStringLiteral("IMNAME")).SetAsString(name26);
    // Plain digits take one byte each: seven go in and the six that fit remain.
    dm.vtb_ITM.FieldByName(QStringLiteral("IMITNB")).SetAsString(QStringLiteral("1234567"));
    dm.vtb_ITM.Post();
    EXPECT_EQ(dm.vtb_ITM.FieldByName(QStringLiteral("IMNAME")).AsString(), QString(25, QChar(0xAC00)));
    EXPECT_EQ(dm.vtb_ITM.FieldByName(QStringLiteral("IMITNB")).AsString(), QStringLiteral("123456"));
}

TEST(MasterTablesTest, SetGroupRemainderIsQuantityLessChosenAndHeld)
{
    TDM dm;
    ASSERT_TRUE(dm.OpenVTables());
    // Both tables declare the same calculated field, so the same steps run on each, and the
    // table's name in the message tells which one failed.
    for (TVirtualTable* groups : {&dm.vtb_SetGrp, &dm.vtb_SetGp}) {
        groups->Append();
        groups->FieldByName(QStringLiteral("IDQTY")).SetAsInteger(3);
        groups->Post();
        // IDNQTY and IDHQTY have not been set yet and must count as zero: 3 - 0 - 0 = 3.
        EXPECT_EQ(groups->FieldByName(QStringLiteral("IDCQTY")).AsInteger(), 3) << groups->Name().toStdString();
        // Changes the row just posted, which is still the current one. After the second Post the
        // remainder must follow the new values: 3 - 1 - 1 = 1.
        groups->Edit();
        groups->FieldByName(QStringLiteral("IDNQTY")).SetAsInteger(1);
        groups->FieldByName(QStringLiteral("IDHQTY")).SetAsInteger(1);
        groups->Post();
        EXPECT_EQ(groups->FieldByName(QStringLiteral("IDCQTY")).AsInteger(), 1) << groups->Name().toStdString();
    }
}

} // namespace
