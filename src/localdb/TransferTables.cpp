/*
 * Turns compact column lists into the table descriptions that drive the transfers. Download() and
 * Columns() parse the marked lists into names with kinds, while Names() splits the plain ones. The
 * results sit in two static vectors, built on the first call and constant from then on, so the
 * pointers given out by the two Find functions stay valid while the program runs. A new column
 * needs a change in the list alone.
 */
#include "localdb/TransferTables.h"

namespace {

// Column lists: names separated by blanks, a kind after a colon (i integer,
// f floating-point, b boolean, d date-time; none: text).
const char* const kF4100Download =
        "SHCMCD SHBUUT SHPOID SHDATE SHNUMB:i SHYEAR SHMONTH SHTIME SHYBAR SHPNTY SHWEAT SHJUMU SHGAMT:i "
        "SHTAX:i SHAMT:i SHKAMT:i SHBAMT:i SHDAMT:i SHSAMT:i SHCUAT:i SHPERC:f SHBONG:i SHBMNY:i SHKSRM:i "
        "SHNAMT:i SHADNB SHTXGU SHGOTY SHGOAG SHJPOI:i SHPJAN:i SHSJAN:i SHMJAN:i SHFLR:i SHTANB:i "
        "SHFCNT:i SHMCNT:i SHCCNT:i SHENDT SHENTM SHTODT SHTOTM SHMEBUUT SHMEPOID SHMEDATE SHMENUMB:i "
        "SHOLKY SHJEFL:b SHPJDT SHPJTM SHSJDT SHSJTM SHWORK SHPGID SHLADT:d SHMEPNTY SHCASHBILLYN:b "
        "SHCASHSVRT:f SHCARDSVRT:f SHCREDSVRT:f SHSSVRT:f SHPTSVRT:f SHCBILLSVRT SHNTCYN ";

// Names are passed on exactly as written here, including the lower-case sdmegu.
const char* const kF4101Download =
        "SDCMCD SDBUUT SDPOID SDDATE SDNUMB:i SDSEQ:i SDSAMT:i SDITNB SDUNIT SDQTY:f SDIQTY:f SDPRC1:i "
        "SDPRC2:i SDPRC3:i SDPRC:i SDGAMT:i SDTAX:i SDAMT:f SDDAMT:i SDCUQY:f SDCUAT:i SDKSGU SDGUBN "
        "SDJORI SDPSRT:f SDOCFL:b SDMCDT:d SDHERS SDTXGU SDCHMONTH SDCHNUMB:i SDCHSEQ:i SDSEMONTH "
        "SDSENUMB:i SDSESEQ:i SDJEFL:b SDPJDT SDPJTM SDSJDT SDSJTM SDWORK SDPGID SDLADT:d sdmegu SDEDAN "
        "SDEQTY:i SDFIFOYN SDFIFOQTY:f SDEPRC:f SDEXPIRYDT SDJANQTY:f ";

// SSNUMB and SSSEQ belong to the key and are integers; the other key columns are text.
const char* const kF4102Download =
        "SSCMCD SSBUUT SSPOID SSDATE SSNUMB:i SSSEQ:i SSSIFL:b SSGUBN SSKYTY SSSYTY SSCARD1 SSCARD2 "
        "SSAMT:i SSDCRT:f SSSYDT SSYUKI SSHAKI:i SSYINB SSBACD SSMECD SSMENM SSBANM SSDANB SSADNB "
        "SSMESU:i SSBAR SSKUSR SSOKJU SSOKSA:i SSOKJA:i SSSEQ1:i SSJEFL:b SSPJDT SSPJTM SSSJDT SSSJTM "
        "SSWORK SSPGID SSLADT:d ";

// OBBSDT, OBBEDT and OBLADT are date-times. The columns without a mark, such as OBJBDT and OBJBTM,
// are handled as text.
const char* const kF4104Download =
        "OBCMCD OBBUUT OBPOID OBDATE OBNUMB:i OBJUMU OBJUPE OBJUTL OBJUMB OBRPER OBTEL OBMOBI OBZIP "
        "OBADDR OBEDFL:b OBJUGU OBSUJI OBJBDT OBJBTM OBYEDT OBYETM OBCNT:i OBYTNB OBFLAG:b OBYMSG:i "
        "OBBIGO OBJUSA OBBESA OBBSDT:d OBBEDT:d OBJEFL:b OBPJDT OBPJTM OBSJDT OBSJTM OBWORK OBPGID "
        "OBLADT:d ";

// CMSEQ carries no mark and is text, unlike CMNUMB beside it, though both are part of the key.
const char* const kF4105Download =
        "CMCMCD CMBUUT CMPOID CMDATE CMNUMB:i CMSEQ CMHPSQ CMCUQY:f CMCUAT:i CMJEFL:b CMPJDT CMPJTM "
        "CMSJDT CMSJTM CMWORK CMPGID CMLADT:d ";

// PLCLST, PLCLED and PLLADT are the date-times here; PLSTTM and PLEDTM are text.
const char* const kF4600Download =
        "PLCMCD PLBUUT PLPOID PLDATE PLSEQ:i PLYEAR PLMONTH PLSTTM PLEDTM PLCLST:d PLCLED:d PLJUNS "
        "PLYAMT:i PLBOYU:i PLKABU:i PLMES1:i PLMES2:i PLMES3:i PLMES4:i PLMES5:i PLMES6:i PLMES7:i "
        "PLMES8:i PLMES9:i PLWEEK PLJUCH:i PLJUDT1 PLJUDT2 PLCASH:i PLCAYS:i PLCARD:i PLDAMM:i PLTOIB:i "
        "PLWHME:i PLSUME:i PLPOCH:i PLPOIB:i PLKUMG:i PLKYJI:i PLKYIB:i PLPOSA:i PLDAMT:i PLOKSA:i "
        "PLCHME:i PLSAGU:i PLSUKU:i PLBCAH:i PLBTAH:i PLBCAD:i PLBDAM:i PLBSAN:i PLBJEH:i PLBTON:i "
        "PLBYOI:i PLBSUN:i PLBPOI:i PLBHAL:i PLHCOU:i PLHGIN:i PLHJEP:i PLKYOI:i PLKPOI:i PLKOKJ:i "
        "PLKSUN:i PLKSAN:i PLKCOU:i PLKWHA:i PLKJUM:i PLKSER:i PLKSIS:i PLKJUN:i PLKPEG:i PLKJUB:i "
        "PLCCAS:i PLCCBA:i PLCTAJ:i PLCCAD:i PLCCDB:i PLCHYY:i PLCTON:i PLCTNB:i PLCSAN:i PLCSAB:i "
        "PLCJUM:i PLCJUB:i PLCDON:i PLCCUS:i PLCCDA:i PLQTY:i PLGAMT:i PLTAX:i PLMAGU PLNAMT:i PLJSKM:i "
        "PLJSCK:i PLJSIK:i PLTBJK:i PLTBCT:i PLMKUJ:i PLMJCH:i PLMJIB:i PLNSAM:i PLJUKE:i PLJEML:i PLWORK "
        "PLPGID PLLADT:d PLKTDC:i PLGIFT:i PLJOSU:i PLJODAN:i PLSJDT PLSJTM PLJEFL:b PLSANGCSH:i "
        "PLSANGCRD:i PLPREIBCSH:i PLPREIBCRD:i PLMISUCSH:i PLMISUCRD:i PLSANGTOIB:i PLCHYB:i "
        "PLPREIBTOIB:i PLMISUTOIB:i PLBSAM:i ";

// Demngbn and Deadnb keep their mixed case, since the parsing does not change names.
const char* const kF6200Download =
        "DECMCD DEBUUT DEDATE DESEQ:i DEPOID DESEME DEGUBN DECCCD DEAMT:i DEBIGO DEPLSEQ:i DEWORK DEPGID "
        "DELADT:d Demngbn Deadnb ";

// Three of these four columns form the key, so ABNAME is the only one that brings something new to
// a row already there.
const char* const kF0100_NAMEDownload =
        "ABCMCD ABBUUT ABADNB ABNAME ";

// Upload lists take no kind marks: Names() does not cut them off, and a ":i" would end up in the
// column name. The order is binding, because UploadBatchText pairs values with columns by position
// and ParseUploadBatch checks each name at its place. New columns must go before the last three.
const char* const kF4100Upload =
        "SHCMCD SHBUUT SHPOID SHDATE SHNUMB SHYEAR SHMONTH SHTIME SHYBAR SHPNTY SHWEAT SHJUMU SHGAMT "
        "SHTAX SHAMT SHKAMT SHBAMT SHDAMT SHSAMT SHCUAT SHPERC SHBONG SHBMNY SHKSRM SHNAMT SHADNB SHTXGU "
        "SHGOTY SHGOAG SHJPOI SHPJAN SHSJAN SHMJAN SHFLR SHTANB SHFCNT SHMCNT SHCCNT SHENDT SHENTM SHTODT "
        "SHTOTM SHMEBUUT SHMEPOID SHMEDATE SHMENUMB SHOLKY SHPJDT SHPJTM SHWORK SHPGID SHLADT SHMEPNTY "
        "SHCASHBILLYN SHCASHSVRT SHCARDSVRT SHCREDSVRT SHSSVRT SHPTSVRT SHCBILLSVRT SHNTCYN SHSJDT SHSJTM "
        "SHJEFL ";

// The order differs from the download list of the same table: SDSAMT, for one, follows SDDAMT
// here. Neither list can stand in for the other.
const char* const kF4101Upload =
        "SDCMCD SDBUUT SDPOID SDDATE SDNUMB SDSEQ SDITNB SDUNIT SDQTY SDIQTY SDPRC1 SDPRC2 SDPRC3 SDPRC "
        "SDGAMT SDTAX SDAMT SDDAMT SDSAMT SDCUQY SDCUAT SDKSGU SDGUBN SDJORI SDPSRT SDOCFL SDMCDT SDHERS "
        "SDTXGU SDCHMONTH SDCHNUMB SDCHSEQ SDSEMONTH SDSENUMB SDSESEQ SDPJDT SDPJTM SDWORK SDPGID SDLADT "
        "sdmegu SDEDAN SDEQTY SDFIFOYN SDFIFOQTY SDEPRC SDEXPIRYDT SDJANQTY SDSJDT SDSJTM SDJEFL ";

// As in the other two upload lists, the send date, send time and delete flag close the row:
// SSSJDT, SSSJTM, SSJEFL.
const char* const kF4102Upload =
        "SSCMCD SSBUUT SSPOID SSDATE SSNUMB SSSEQ SSSIFL SSGUBN SSKYTY SSSYTY SSCARD1 SSCARD2 SSAMT "
        "SSDCRT SSSYDT SSYUKI SSHAKI SSYINB SSBACD SSMECD SSMENM SSBANM SSDANB SSADNB SSMESU SSBAR SSKUSR "
        "SSOKJU SSOKSA SSOKJA SSSEQ1 SSPJDT SSPJTM SSWORK SSPGID SSLADT SSSJDT SSSJTM SSJEFL ";

// "SHNUMB:i" splits at the colon into the name SHNUMB and the mark i, giving Integer. "SHYEAR" has
// no second section, so the mark is empty and the kind remains Text; an unknown letter is treated
// the same way.
QVector<TTransferColumn> Columns(const char* list)
{
    QVector<TTransferColumn> columns;
    // Skipping empty parts keeps the blank at the end of each list from producing a nameless
    // column.
    for (const QString& word : QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts)) {
        TTransferColumn c{word.section(u':', 0, 0), TTransferKind::Text};
        const QString mark = word.section(u':', 1, 1);
        switch (mark.isEmpty() ? '\0' : mark[0].toLatin1()) {
        case 'i': c.kind = TTransferKind::Integer; break;
        case 'f': c.kind = TTransferKind::Float; break;
        case 'b': c.kind = TTransferKind::Boolean; break;
        case 'd': c.kind = TTransferKind::DateTime; break;
        default: break;
        }
        columns << c;
    }
    return columns;
}

QStringList Names(const char* list)
{
    return QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts);
}

// The procedure name follows from the table: F4100 gives GP_SELECT_F4100_Dn. F0100_NAME is the
// exception: it asks GP_SELECT_F0100_Dn and its rows are not stamped. A further table with a name
// of its own at the head office would need a case here too.
TDownloadTable Download(const char* table, bool terminal, const char* key, const char* columns, const char* logName)
{
    const QString name = QString::fromLatin1(table);
    const bool customers = name == u"F0100_NAME";
    return {name, QStringLiteral("GP_SELECT_%1_Dn").arg(customers ? QStringLiteral("F0100") : name), terminal,
            Names(key), Columns(columns), !customers, QString::fromLatin1(logName)};
}

} // namespace

// Each key must consist of columns that are also in the table's list, as it does for the eight
// entries here. The log name is given separately because it does not always follow from the table:
// F0100_NAME logs as CDS_F0100DNLoad.
const QVector<TDownloadTable>& DownloadTables()
{
    static const QVector<TDownloadTable> tables{
        Download("F4100", true, "SHCMCD SHBUUT SHPOID SHDATE SHNUMB", kF4100Download, "F4100DNLoad"),
        Download("F4101", true, "SDCMCD SDBUUT SDPOID SDDATE SDNUMB SDSEQ", kF4101Download, "F4101DNLoad"),
        Download("F4102", true, "SSCMCD SSBUUT SSPOID SSDATE SSNUMB SSSEQ", kF4102Download, "F4102DNLoad"),
        Download("F4104", true, "OBCMCD OBBUUT OBPOID OBDATE OBNUMB", kF4104Download, "F4104DNLoad"),
        Download("F4105", true, "CMCMCD CMBUUT CMPOID CMDATE CMNUMB CMSEQ CMHPSQ", kF4105Download, "F4105DNLoad"),
        Download("F4600", true, "PLCMCD PLBUUT PLPOID PLDATE PLSEQ", kF4600Download, "F4600DNLoad"),
        Download("F6200", false, "DECMCD DEBUUT DEDATE DESEQ", kF6200Download, "F6200DNLoad"),
        Download("F0100_NAME", false, "ABCMCD ABBUUT ABADNB", kF0100_NAMEDownload, "CDS_F0100DNLoad"),
    };
    return tables;
}

// Case does not matter, but the whole name does: "f0100_name" is found, "F0100" is not. An unknown
// table gives null, which the caller has to check.
const TDownloadTable* FindDownloadTable(const QString& table)
{
    for (const TDownloadTable& t : DownloadTables())
        if (t.table.compare(table, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// The date-time columns of each entry are those marked d in the download list of the same table:
// one for F4100 and F4102, two for F4101. Keep the two in step when such a column is added.
const QVector<TUploadTable>& UploadTables()
{
    static const QVector<TUploadTable> tables{
        {QStringLiteral("F4100"), QStringLiteral("SH"), Names(kF4100Upload), {QStringLiteral("SHLADT")}},
        {QStringLiteral("F4101"), QStringLiteral("SD"), Names(kF4101Upload),
         {QStringLiteral("SDMCDT"), QStringLiteral("SDLADT")}},
        {QStringLiteral("F4102"), QStringLiteral("SS"), Names(kF4102Upload), {QStringLiteral("SSLADT")}},
    };
    return tables;
}

// ParseUploadBatch uses this lookup to decide which tables a batch may name, so adding an upload
// table also widens what the parser accepts.
const TUploadTable* FindUploadTable(const QString& table)
{
    for (const TUploadTable& t : UploadTables())
        if (t.table.compare(table, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}
