/*
 * Lays out the in-memory tables that hold the master data: field names, types, text sizes and, for
 * some, a sort order. DefineMasterTables hands each field list to define, while the two set-group
 * tables share defineSetGroups and its calculated remainder. No rows are read here. Loaders later
 * fill the tables through TRowFiller, which takes the field names as source column names unless a
 * map says otherwise, and the field types as the way to read each value, so a change to a list
 * also changes what a load asks of its source.
 */
#include "localdb/MasterTables.h"

#include "engine/uKV_DataModule.h"
#include "platform/FieldLayout.h"

#include <initializer_list>

namespace {

using T = TFieldType;

// Passes a layout on with the one size unit these tables share. The order lists field names parted
// by semicolons; left out, it reaches DefineFields as null, as for the set tables, vtb_OPOM and
// vtb_evt_coupon.
void define(TVirtualTable& table, std::initializer_list<FieldSpec> fields, const char* order = nullptr)
{
    // Sizes count bytes, not characters: a Hangul syllable takes two in CP949, so a String of 50
    // such as IMNAME has room for 25 of them.
    DefineFields(table, fields, order, TSizeUnit::Cp949Bytes);
}

// The choice groups of a set menu; IDCQTY is what is still to be chosen.
void defineSetGroups(TVirtualTable& table)
{
    define(table, {{"IDSEQ", T::Integer}, {"IDITNB", T::String, 6}, {"IDGPNM", T::String, 30},
                   {"IDLADT", T::DateTime}, {"IDQTY", T::Integer}, {"IDNQTY", T::Integer},
                   {"IDHQTY", T::Integer}});
    // Worked out from the row's other fields: IDQTY 5, IDNQTY 2 and IDHQTY 1 give 2. TRowFiller
    // passes over calculated fields, so no source needs an IDCQTY column. The result is not
    // clamped and goes below zero once IDNQTY and IDHQTY together exceed IDQTY.
    table.AddCalcField(QStringLiteral("IDCQTY"), T::Integer, [](TVirtualTable& t) {
        return QVariant(t.FieldByName(QStringLiteral("IDQTY")).AsInteger()
                        - t.FieldByName(QStringLiteral("IDNQTY")).AsInteger()
                        - t.FieldByName(QStringLiteral("IDHQTY")).AsInteger());
    });
}

} // namespace

// Renaming a field reaches beyond this function: loads match columns by that name, and the sort
// orders, MasterKeys and the loaders' skip and rename lists spell names out as text, which the
// compiler cannot check.
void DefineMasterTables(TDM& dm)
{
    // Sorted by the same pair that MasterKeys::kCommonCode looks up, group first and code within
    // it.
    define(dm.vtb_CMCD,
           {{"CDGUCD", T::String, 3}, {"CDSSCD", T::String, 3}, {"CDNAME", T::String, 50},
            {"CDLADT", T::DateTime}, {"CDSNAM", T::String, 30}},
           "CDGUCD;CDSSCD");

    define(dm.vtb_ITK1,
           {{"GKCMCD", T::String, 4}, {"GKBUUT", T::String, 4}, {"GKITTY", T::String, 3},
            {"GKGKID", T::String, 3}, {"GKSEQ", T::Smallint}, {"GKNAME", T::String, 50},
            {"GKUSFL", T::Boolean}, {"GKLADT", T::DateTime}},
           "GKSEQ");

    define(dm.vtb_ITK2,
           {{"MKCMCD", T::String, 4}, {"MKBUUT", T::String, 4}, {"MKITTY", T::String, 3},
            {"MKGKID", T::String, 3}, {"MKMKID", T::String, 3}, {"MKSEQ", T::Smallint},
            {"MKNAME", T::String, 50}, {"MKUSFL", T::Boolean}, {"MKLADT", T::DateTime}},
           "MKSEQ");

    // IMSEQ sets the order and IMITNB settles ties between items that share a number. The
    // lower-case names at the end still find their columns, because TRowFiller compares names
    // without regard to case.
    define(dm.vtb_ITM,
           {{"IMCMCD", T::String, 4},  {"IMBUUT", T::String, 4},  {"IMITNB", T::String, 6},
            {"IMITTY", T::String, 3},  {"IMBAR", T::String, 30},  {"IMRFID", T::String, 50},
            {"IMNAME", T::String, 50}, {"IMSNAM", T::String, 30}, {"IMENAM", T::String, 50},
            {"IMSTAN", T::String, 20}, {"IMSTDT", T::String, 8},  {"IMEDDT", T::String, 8},
            {"IMPGKI", T::String, 3},  {"IMPMKI", T::String, 3},  {"IMPRC1", T::Currency},
            {"IMPRC2", T::Currency},   {"IMPRC3", T::Currency},   {"IMPUFL", T::Boolean},
            {"IMCOLOR", T::String, 3}, {"IMBDAN", T::String, 3},  {"IMJDAN", T::String, 3},
            {"IMIDAN", T::String, 3},  {"IMTDAN", T::String, 3},  {"IMSDAN", T::String, 3},
            {"IMCDAN", T::String, 3},  {"IMEDAN", T::String, 3},  {"IMKSGU", T::String, 3},
            {"IMIDGU", T::String, 1},  {"IMTXGU", T::String, 1},  {"IMSTGU", T::String, 1},
            {"IMPSFL", T::Boolean},    {"IMJKFL", T::Boolean},    {"IMJUFL", T::Boolean},
            {"IMBDFL", T::Boolean},    {"IMSDFL", T::Boolean},    {"IMPOFL", T::Boolean},
            {"IMHIFL", T::Boolean},    {"IMHJFL", T::Boolean},    {"IMEVFL", T::Boolean},
            {"IMOPLO", T::Boolean},    {"IMSSFL", T::Boolean},    {"IMFLAG", T::Boolean},
            {"IMJOFL", T::Boolean},    {"IMSEQ", T::Integer},     {"IMOJDT", T::DateTime},
            {"IMUSFL", T::Boolean},    {"IMPORT", T::Float},      {"IMPAMT", T::Integer},
            {"IMDCRT", T::Float},      {"IMDAMT", T::Currency},   {"IMJEGO", T::Float},
            {"IMPJDT", T::String, 20}, {"IMLADT", T::DateTime},   {"IMJUPR", T::Smallint},
            {"IMPRCH", T::Boolean},    {"imtprc", T::Currency},   {"imyprc1", T::Integer},
            {"imcountfl", T::Boolean}, {"imldan", T::String, 3}},
           "IMSEQ;IMITNB");

    // DPSTDT and DPEDDT are text, not dates, so a null loads as an empty string, whereas a null in
    // the DateTime field DPLADT loads as the zero date.
    define(dm.vtb_PtnM,
           {{"DPSEQ", T::Integer},     {"DPBIGO", T::String, 100}, {"DPDAMT", T::Currency},
            {"DPAMT", T::Currency},    {"DPDCRT", T::Float},       {"DPMESU", T::Integer},
            {"DPDOFL", T::Boolean},    {"DPDCFL", T::Boolean},     {"DPEDFL", T::Boolean},
            {"DPSTDT", T::String, 8},  {"DPEDDT", T::String, 8},   {"DPBAR", T::String, 30},
            {"DPLADT", T::DateTime},   {"DPGUBN", T::String, 1},   {"DPDTL", T::Integer},
            {"DPSDFL", T::Boolean},    {"DPNDMT", T::Currency},    {"DPADNB", T::String, 8},
            {"DPLIDT", T::Integer},    {"DPPDFL", T::Boolean}},
           "DPSEQ;DPBAR");

    // The offline loader lists DION as skipped, so its local table needs no such column and the
    // load leaves the field unset.
    define(dm.vtb_PtnD,
           {{"DISEQ", T::Integer},    {"DIITNB", T::String, 6}, {"DIDAMT", T::Currency},
            {"DIDCRT", T::Float},     {"DIDOFL", T::Boolean},   {"DIDCFL", T::Boolean},
            {"DIAMT", T::Currency},   {"DISTDT", T::String, 8}, {"DIEDDT", T::String, 8},
            {"DILADT", T::DateTime},  {"DION", T::Boolean}},
           "DISEQ;DIITNB");

    // One definition for both tables keeps the work copy's fields, sizes and calculated remainder
    // the same as the master's.
    defineSetGroups(dm.vtb_SetGrp);
    defineSetGroups(dm.vtb_SetGp);

    // ISQTY is a Float where IDQTY of the groups is an Integer, so the filler reads it with
    // AsFloat and not as a whole number.
    define(dm.vtb_SetDtl,
           {{"ISSEQ", T::Integer}, {"ISITNB", T::String, 6}, {"ISGUCD", T::String, 20},
            {"ISQTY", T::Float}, {"ISLADT", T::DateTime}, {"ISCSEQ", T::Integer}});

    // APON is skipped by the offline loader in the same way as DION. NHSTDT and NHEDDT are
    // DateTime here, unlike the text bounds of the pattern tables.
    define(dm.vtb_OPOM,
           {{"NHCMCD", T::String, 4}, {"NHBUUT", T::String, 4}, {"NHSEQ", T::Integer},
            {"NHBIGO", T::String, 100}, {"NHAMT", T::Currency}, {"NHSTDT", T::DateTime},
            {"NHEDDT", T::DateTime}, {"NHAMGU", T::String, 1}, {"NHHERS", T::String, 3},
            {"NHFLAG", T::Boolean}, {"APON", T::Boolean}});

    define(dm.vtb_OPOD,
           {{"NDCMCD", T::String, 4}, {"NDBUUT", T::String, 4}, {"NDSEQ", T::Integer},
            {"NDNUMB", T::Integer}, {"NDITNB", T::String, 6}, {"NDFLAG", T::Boolean},
            {"NDHNQY", T::Float}, {"NDQTY", T::Float}, {"NDUPRC", T::Currency},
            {"NDNAME", T::String, 50}},
           "NDSEQ");

    // Most source columns lack the EC prefix, so a field added here also needs an entry in
    // EventCouponSource; otherwise the filler looks for a column under the full field name and
    // throws. ECRCVCRDPT is text while ECRCVCSHPT is an Integer, hence its place in that map's
    // wholeNumberText.
    define(dm.vtb_evt_coupon,
           {{"ECCMCD", T::String, 4},     {"ECBUUT", T::String, 4},     {"ECDATE", T::String, 8},
            {"ECSTTM", T::String, 4},     {"ECEDTM", T::String, 4},     {"ECITTY", T::String, 1},
            {"ECPGKI", T::String, 3},     {"ECPMKI", T::String, 3},     {"ECTERM", T::Integer},
            {"ECCRDSVPT", T::Integer},    {"ECCSHSVPT", T::Integer},    {"ECRCVCRDPT", T::String, 20},
            {"ECRCVCSHPT", T::Integer},   {"ECUPDCHK", T::String, 1},   {"ECDBLCHK", T::String, 1},
            {"ECTASACHK", T::String, 1},  {"ECBAR", T::String, 20},     {"ECTERM2", T::Integer},
            {"ECLMTAMT", T::Integer},     {"ECAMT", T::Integer},        {"ECCNT", T::Integer},
            {"ECCUTDECIMAL", T::String, 1}, {"ECCUTCASE", T::String, 1}, {"ECSTDAY", T::Smallint},
            {"ECFIXAMT", T::Integer},     {"ECMEMO", T::String, 40},    {"ECSTDATE", T::DateTime},
            {"ECPERCNT", T::Integer},     {"ETERMGBN", T::String, 1},   {"ECSTDD", T::String, 2},
            {"ECEDDD", T::String, 2}});

    define(dm.vtb_CKST, {{"IRITNB", T::String, 6}, {"IRJORI", T::String, 3}});

    define(dm.VTB_F4400, {{"TIBAR", T::String, 20}, {"TICHDATE", T::DateTime}, {"TIAMT", T::Integer},
                          {"TIMESU", T::Integer}});
}
