// The finished-sale batch text (the pure writers) and the data-module
// operations that build it into psSQL, with the member points they compute
// first.
#include "records/SaleBatchText.h"
#include "records/SaleGuests.h"

#include "config/MyConfig.h"
#include "engine/OrderTaker.h"
#include "engine/uKV_DataModule.h"
#include "platform/VirtualTable.h"
#include "platform/Log.h"
#include "platform/PaymentNumbers.h"
#include "platform/uKV_Common.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace SaleBatch {

// Doubling the quotes keeps a value from ending its own literal: it's becomes 'it''s'. An empty or
// null string still gives '', so the value keeps its place in the record.
QString Text(const QString& value)
{
    QString out = value;
    out.replace(u'\'', QStringLiteral("''"));
    return u'\'' + out + u'\'';
}

QString Whole(qint64 value)
{
    return QString::number(value);
}

// Amounts go out as whole won and unquoted, so the receiver reads them as numbers.
QString Whole(Currency value)
{
    return QString::number(value.wholeWon());
}

// Gives up to 15 significant digits in plain decimal form, whatever the size of the value.
// Infinity and NaN have no literal in the batch text, so they throw, and the caller turns that
// into a failed store.
QString Fraction(double value)
{
    if (!std::isfinite(value))
        throw std::invalid_argument("a fraction that is not a finite number");
    // A return with a ratio of 0 arrives here as -0.0, which also compares equal to 0.
    if (value == 0)
        return QStringLiteral("0");   // never "-0"
    // QString::number writes a dot as the decimal sign in every locale. A comma would split the
    // value in two, since commas separate the values of a record.
    const QString general = QString::number(value, 'g', 15);
    const qsizetype e = general.indexOf(u'e');
    if (e < 0)
        return general;
    // Spelled out: a receiving parser reads plain decimals only.
    QString mantissa = general.left(e);
    // The sign is taken off before the digits are counted, because it would shift the decimal
    // point by one place. It goes back on in the last line.
    const bool negative = mantissa.startsWith(u'-');
    if (negative)
        mantissa.remove(0, 1);
    const QString digits = QString(mantissa).remove(u'.');
    // The number of digits that stand before the decimal point; zero or less means zeros must
    // follow "0.". For 1e-05 it is 1 - 5 = -4, which gives "0." + "0000" + "1" = 0.00001. For
    // 1.5e+20 it is 21, so the digits "15" get 19 zeros appended.
    const int point = 1 + general.mid(e + 1).toInt();
    QString out;
    if (point <= 0)
        out = QStringLiteral("0.") + QString(-point, u'0') + digits;
    else if (point >= digits.size())
        out = digits + QString(point - digits.size(), u'0');
    else
        out = digits.left(point) + u'.' + digits.mid(point);
    return negative ? u'-' + out : out;
}

namespace {

// Stands in for a date that is not set: Date then writes '18991230' and Time '000000', so the
// column still gets a well-formed value.
const QDateTime kNoDate{QDate(1899, 12, 30), QTime(0, 0)};

QDateTime OrNoDate(const QDateTime& value)
{
    return value.isValid() ? value : kNoDate;
}

const QString kProgram = QStringLiteral("F601_Sale");

// A value that a return writes with the opposite sign.
Currency Signed(Currency value, bool isReturn)
{
    // Turns the sign instead of forcing it, so an amount that is already negative becomes positive
    // in a return.
    return isReturn ? -value : value;
}
qint64 Signed(qint64 value, bool isReturn)
{
    return isReturn ? -value : value;
}
// A value that a return writes as minus its absolute value.
qint64 NegativeInReturn(qint64 value, bool isReturn)
{
    // Unlike Signed, this gives the same result whichever sign the row holds: 5000 and -5000 both
    // become -5000 in a return. In a sale the value passes through unchanged.
    return isReturn ? -std::abs(value) : value;
}

// Joins the values as they are, so each must already be a literal made by Text, Whole, Fraction or
// Flag. The leading "|:" separates the record from the one before it, which is why the header has
// to be in the text first. One discount share looks like |:DC|$1,1,500,'u1','F601_Sale'.
void AppendRecord(QString& text, const char* tag, const QStringList& values)
{
    text += QStringLiteral("|:") + QLatin1String(tag) + QStringLiteral("|$") + values.join(u',');
}

QString CardPart(const TSaleBatchArgs& args, const QString& cardNo, qint8 optn)
{
    // The divider is a function handed in with the arguments, which keeps these writers free of
    // the data module. Without one the write stops here with a message that names the cause.
    if (!args.divideCardNo)
        throw std::logic_error("no card-number divider");
    return args.divideCardNo(cardNo, optn);
}

// The row's number masked once: a card row's from the number as the row
// keeps it (a forced row keeps it masked already), another row's from the
// digits of its number; nothing for a row without a number.
QString MaskedCardNo(const TSaleBatchArgs& args, const QString& type, const QString& cardNo)
{
    const bool card = type == u"003" || type == u"012" || type == u"013";
    // The kinds "003", "012" and "013" are masked from the stored number directly. For the others
    // the divider first picks out part 1, so those rows need a divider even when their number is
    // empty.
    const QString number = card ? cardNo : CardPart(args, cardNo, 1);
    // Returning before the mask is looked up lets a row without a number be written when no mask
    // function was given.
    if (number.isEmpty())
        return number;
    if (!args.markPaymentNo)
        throw std::logic_error("no card-number mask");
    return args.markPaymentNo(type, number);
}

} // namespace

QString Date(const QDateTime& value)
{
    return Text(OrNoDate(value).toString(QStringLiteral("yyyyMMdd")));
}

QString Time(const QDateTime& value)
{
    // 24-hour clock without separators: 21:05:09 becomes '210509'.
    return Text(OrNoDate(value).toString(QStringLiteral("hhmmss")));
}

QString Flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Writes the first record, which has no leading "|:". The values are positional and the receiver
// checks their count, so a value added, dropped or moved here needs the same change in the
// receiver. Amounts, points earned and guest counts change sign in a return, while the balances
// PTEXT, PPEXT and STEXT do not.
void AppendHeader(QString& text, TVirtualTable& mst, const TSaleBatchArgs& args)
{
    const bool rt = args.isReturn;
    auto money = [&](const char* field) { return mst.FieldByName(field).AsCurrency(); };
    auto number = [&](const char* field) { return qint64(mst.FieldByName(field).AsInteger()); };
    auto text_ = [&](const char* field) { return mst.FieldByName(field).AsString(); };

    // An empty member key makes the sale one without a member: the point balance is then written
    // as 0 whatever PTEXT holds, and the last flag of the record is 0.
    const QString member = text_("MBR_PK");
    const bool hasMember = !member.isEmpty();
    // The guest counts depend on whether the rest of the bill stays open, so restStaysOpen has to
    // be set before the header is written.
    const TSaleGuests guests = SaleGuests(mst, args.restStaysOpen);
    // ORAMT counts as received only when the bill refers to an original number. With RECVAMT 10000
    // and ORAMT 5000 the header gets 15000 if OG_NUMB is above 0, else 10000.
    const Currency received = number("OG_NUMB") > 0 ? money("RECVAMT") + money("ORAMT") : money("RECVAMT");

    // Adds to the text without clearing it. The caller must hand in an empty text, because the
    // parser expects MS at the very start.
    text += QStringLiteral("MS|$");
    text += QStringList{
        Text(args.saleType),
        Text(args.weather),
        Text(args.staffNo),
        Whole(Signed(money("TTAMT"), rt)),
        Whole(Signed(money("VTAMT"), rt)),
        Whole(Signed(money("TTAMT") + money("VTAMT"), rt)),
        Whole(Signed(money("BILL_AMT") - money("NVAMT"), rt)),
        Whole(Signed(money("NVAMT"), rt)),
        Whole(Signed(money("DCAMT"), rt)),
        Whole(Signed(money("SVAMT"), rt)),
        Whole(Signed(money("PTNSUM"), rt)),
        Whole(qint64(0)),
        Whole(qint64(0)),
        Whole(Signed(received, rt)),
        Whole(Signed(money("CHAMT"), rt)),
        Whole(Signed(money("RTAMT"), rt)),
        Text(member),
        Text(args.includeVat ? QStringLiteral("2") : QStringLiteral("1")),
        Text(text_("CUST_TYPE")),
        Text(text_("CUST_YEARS")),
        Whole(Signed(number("PTSUM"), rt)),
        hasMember ? Whole(money("PTEXT")) : Whole(qint64(0)),
        Whole(money("PPEXT")),
        Whole(money("STEXT")),
        Whole(number("FL_NO")),
        Whole(number("TBL_NO")),
        Whole(Signed(guests.women, rt)),
        Whole(Signed(guests.men, rt)),
        Whole(Signed(guests.all, rt)),
        Date(mst.FieldByName("SALE_SDT").AsDateTime()),
        Time(mst.FieldByName("SALE_SDT").AsDateTime()),
        Date(mst.FieldByName("SALE_EDT").AsDateTime()),
        Time(mst.FieldByName("SALE_EDT").AsDateTime()),
        Text(rt ? text_("OG_BUUT") : QString()),
        Text(rt ? text_("OG_POID") : QString()),
        Text(rt ? text_("OG_DATE") : QString()),
        Whole(rt ? number("OG_NUMB") : 0),
        Text(args.uid),
        Text(kProgram),
        Flag(hasMember),
    }.join(u',');
}

// Writes one SS record for each payment row in table order, which matters because the receiver
// numbers the payments in text order. The walk moves the table's cursor and leaves it at the end,
// and StoreSaleMstND reads the row it finds there.
void AppendPayments(QString& text, TVirtualTable& sst, const TSaleBatchArgs& args)
{
    const bool rt = args.isReturn;
    // A filter set elsewhere would hide payments from the walk and so drop them from the sale. It
    // is not switched back on afterwards.
    sst.SetFiltered(false);
    for (sst.First(); !sst.Eof(); sst.Next()) {
        auto f = [&](const char* field) { return sst.FieldByName(field); };
        // The order deposits ("998", "999") are not payments of the sale.
        if (f("TYPE").AsString() > QLatin1String("900"))
            continue;
        const QString cardNo = f("CARD_NO").AsString();
        // Taking the absolute value first makes the sign depend on the kind of sale alone: 12.5
        // and -12.5 both give 12.5 in a sale and -12.5 in a return.
        const double ratio = std::abs(f("DCRATIO").AsFloat());
        AppendRecord(text, "SS", {
            Flag(f("COMPUT_ON").AsBoolean()),
            Text(f("CASHTYPE").AsString()),
            Text(f("TYPE").AsString()),
            Text(f("SSTYPE").AsString()),
            Text(MaskedCardNo(args, f("TYPE").AsString(), cardNo)),
            Text(CardPart(args, cardNo, 2)),
            Whole(NegativeInReturn(f("AMOUNT").AsInteger(), rt)),
            Fraction(rt ? -ratio : ratio),
            Text(f("SSTDATE").AsString()),
            Text(f("CARDAVIL").AsString()),
            Whole(qint64(f("DVDT").AsInteger())),
            Text(f("APPROVAL_NO").AsString()),
            Text(f("MDC_CODE").AsString()),
            Text(f("RTC_CODE").AsString()),
            Text(f("MDC_NAME").AsString()),
            Text(f("RTC_NAME").AsString()),
            Text(f("VANNM").AsString()),
            Text(f("ADNB").AsString()),
            Whole(NegativeInReturn(f("QTY").AsInteger(), rt)),
            Text(f("BARCODE").AsString()),
            Whole(NegativeInReturn(f("OK_SAVED").AsInteger(), rt)),
            Whole(qint64(f("OK_USED").AsInteger())),
            Whole(qint64(f("OK_CURR").AsInteger())),
            Whole(qint64(f("PTNSEQ").AsInteger())),
            Text(args.uid),
            Text(kProgram),
        });
    }
}

namespace {

// The line's share of the member points: its own rate, else its points per
// unit of value. A line without a quantity earns no share (instead of a
// division by zero).
double PointShare(TVirtualTable& dtl)
{
    // The price is tested first, so a free line has no share even when it has a rate of its own.
    // It also keeps the last division from dividing by zero.
    const Currency price = dtl.FieldByName("ITEM_PRICE").AsCurrency();
    if (price == Currency(0))
        return 0;
    const double ratio = dtl.FieldByName("PT_RATIO").AsFloat();
    if (ratio != 0)
        return ratio;
    const double qty = dtl.FieldByName("ITEM_QTY").AsFloat();
    if (qty == 0)
        return 0;
    // Points per unit, then per won of the unit price: 100 points on 2 units at 5000 give 100 / 2
    // / 5000 = 0.01.
    return dtl.FieldByName("PT_AMT").AsInteger() / qty / price.toDouble();
}

QString LineKind(TVirtualTable& dtl)
{
    // Paying with points takes precedence: a line that has both USE_PT and a discount is written
    // as "2". "1" is a line with a discount only and "0" a line with neither.
    if (dtl.FieldByName("USE_PT").AsBoolean())
        return QStringLiteral("2");
    return dtl.FieldByName("DC_AMT").AsCurrency() != Currency(0) ? QStringLiteral("1") : QStringLiteral("0");
}

void AppendLine(QString& text, TVirtualTable& dtl, const TSaleBatchArgs& args)
{
    // In a return the quantity and the line's amounts change sign, while the unit prices, DV_QTY
    // and the point share stay as they are. Price times quantity therefore turns negative once,
    // not twice.
    const bool rt = args.isReturn;
    auto f = [&](const char* field) { return dtl.FieldByName(field); };
    const double qty = f("ITEM_QTY").AsFloat();
    AppendRecord(text, "DT", {
        Text(f("ITEM_CODE").AsString()),
        Text(f("imldan").AsString()),
        Fraction(rt ? -qty : qty),
        Whole(qint64(f("DV_QTY").AsInteger())),
        Whole(f("ITEM_PRICE").AsCurrency()),
        Whole(f("ITEM_PRICE1").AsCurrency()),
        Whole(f("ITEM_PRICE2").AsCurrency()),
        Whole(f("ITEM_PRICE3").AsCurrency()),
        Whole(Signed(f("SLAMT").AsCurrency(), rt)),
        Whole(Signed(f("VTAMT").AsCurrency(), rt)),
        Whole(Signed(f("TTAMT").AsCurrency(), rt)),
        Whole(Signed(f("DC_AMT").AsCurrency(), rt)),
        Whole(Signed(f("SVAMT").AsCurrency(), rt)),
        Whole(qint64(0)),
        Whole(Signed(f("PTNDC").AsCurrency(), rt)),
        Text(f("VAT_ON").AsBoolean() ? QStringLiteral("001") : QStringLiteral("003")),
        Text(LineKind(dtl)),
        Text(f("COOKTYPE").AsString()),
        Fraction(PointShare(dtl)),
        Flag(f("CANCEL_ON").AsBoolean()),
        Text(QString()),
        Text(f("MEGU").AsString()),
        Text(args.uid),
        Text(kProgram),
    });
}

} // namespace

// A DC record does not name its line. The receiver files it under the DT record it follows, so
// this has to run straight after that line is written. A line without shares adds nothing.
void AppendDiscountShares(QString& text, TVirtualTable& dcd, int itemIdx, const TSaleBatchArgs& args)
{
    const bool rt = args.isReturn;
    dcd.SetFiltered(false);
    for (dcd.First(); !dcd.Eof(); dcd.Next()) {
        if (dcd.FieldByName("DIIDX").AsInteger() != itemIdx)
            continue;
        // DISEQ changes sign in a return along with the amount, so share 3 is written as -3. The
        // amount is cut with truncWon after its sign is turned, where the other amounts go through
        // wholeWon.
        AppendRecord(text, "DC", {
            Whole(Signed(qint64(dcd.FieldByName("DISEQ").AsInteger()), rt)),
            Whole(qint64(1)),
            Whole(Signed(dcd.FieldByName("DI_TTL").AsCurrency(), rt).truncWon()),
            Text(args.uid),
            Text(kProgram),
        });
    }
}

// Like the discount shares, a CM record carries no line number, so its place in the text decides
// which line it belongs to. Rows that share an index are written in table order.
void AppendMemos(QString& text, TVirtualTable& mmo, int itemIdx, const TSaleBatchArgs& args)
{
    mmo.SetFiltered(false);
    for (mmo.First(); !mmo.Eof(); mmo.Next()) {
        if (mmo.FieldByName("ITEM_IDX").AsInteger() != itemIdx)
            continue;
        AppendRecord(text, "CM", {
            Text(mmo.FieldByName("CODE").AsString()),
            Text(mmo.FieldByName("MMO").AsString()),
            Text(args.uid),
            Text(kProgram),
        });
    }
}

// Sets the order of the line records: each DT, then its shares, then its memos. The two callbacks
// let Build call the plain writers while the data module passes its own logged methods. They must
// not move the cursor of dtl, which this loop is walking.
void AppendLines(QString& text, TVirtualTable& dtl, const TSaleBatchArgs& args, const TLineRecords& shares,
                 const TLineRecords& memos)
{
    dtl.SetFiltered(false);
    // With sections on, a line of another section is skipped before its callbacks run, so its
    // shares and memos stay out of the text too.
    for (dtl.First(); !dtl.Eof(); dtl.Next()) {
        if (args.sectionOn && dtl.FieldByName("SECTION").AsInteger() != args.currSection)
            continue;
        AppendLine(text, dtl, args);
        const int idx = dtl.FieldByName("ITEM_IDX").AsInteger();
        shares(idx);
        memos(idx);
    }
    memos(0);
}

// Writes the row the cursor stands on and does not walk the table, so at most one OD record goes
// out. A closed or empty table adds no record at all. Nothing here changes sign in a return.
void AppendOrder(QString& text, TVirtualTable& ord, const TSaleBatchArgs& args)
{
    if (!ord.Active() || ord.IsEmpty())
        return;
    auto f = [&](const char* field) { return ord.FieldByName(field); };
    AppendRecord(text, "OD", {
        Text(f("CASHER").AsString()),
        Text(f("ONAME").AsString()),
        Text(f("OTEL").AsString()),
        Text(f("OPHONE").AsString()),
        Text(f("DNAME").AsString()),
        Text(f("DTEL").AsString()),
        Text(f("DPHONE").AsString()),
        Text(f("DZIP").AsString()),
        Text(f("DADDR").AsString()),
        Flag(f("SETT_CP").AsBoolean()),
        Text(f("TYPE").AsString()),
        Text(f("TG_BUUT").AsString()),
        Date(f("RCDT").AsDateTime()),
        Time(f("RCDT").AsDateTime()),
        Date(f("DDATE").AsDateTime()),
        Time(f("DDATE").AsDateTime()),
        Whole(qint64(f("RCCNT").AsInteger())),
        Text(f("RCTARGET").AsString()),
        Flag(f("RCCHILD").AsBoolean()),
        Whole(qint64(f("RCALARM").AsInteger())),
        Text(f("MMO").AsString()),
        Text(args.uid),
        Text(kProgram),
    });
}

// Writes one TN record for each row, and none when the table is closed or empty. The member key
// comes from the bill's header, not from the pattern rows.
void AppendPatterns(QString& text, TVirtualTable& dcm, const QString& memberKey, const TSaleBatchArgs& args)
{
    if (!dcm.Active() || dcm.IsEmpty())
        return;
    const bool rt = args.isReturn;
    dcm.SetFiltered(false);
    for (dcm.First(); !dcm.Eof(); dcm.Next()) {
        auto f = [&](const char* field) { return dcm.FieldByName(field); };
        // A row that names no store or date of its own takes those of the current sale.
        const QString store = f("TIBUUT").AsString();
        const QString date = f("TIDATE").AsString();
        const double rate = f("DPDCRT").AsFloat();
        // A row with no rate gives its fixed amount DPDAMT, one with a rate gives DC_TOTAL;
        // neither changes sign in a return. The sale's number and barcode are not known yet, so
        // placeholders hold their places: :aiNumb stands bare as a number would, ':aiYBar' is
        // quoted as a text. The two flags are opposites: a sale writes 1 then 0, a return 0 then
        // 1.
        AppendRecord(text, "TN", {
            Text(store.isEmpty() ? args.storeCode : store),
            Text(date.isEmpty() ? args.saleDate : date),
            Text(f("TIHATY").AsString()),
            Whole(qint64(f("TISEQ").AsInteger())),
            Text(QString()),
            Text(QString()),
            Whole(qint64(0)),
            Text(QStringLiteral("1900-01-01")),
            Text(QStringLiteral("1900-01-01")),
            Text(memberKey),
            Whole(rate == 0 ? f("DPDAMT").AsCurrency() : f("DC_TOTAL").AsCurrency()),
            Fraction(rate),
            Whole(qint64(f("DPCNT").AsInteger())),
            Text(QString()),
            Text(QString()),
            Text(QString()),
            Text(QString()),
            Text(f("DPBIGO").AsString()),
            Flag(!rt),
            Text(QStringLiteral(":aiYBar")),
            Whole(qint64(f("DPSEQ").AsInteger())),
            Text(args.storeCode),
            Text(args.posId),
            Text(args.saleDate),
            QStringLiteral(":aiNumb"),
            Text(args.uid),
            Whole(qint64(0)),
            Text(args.uid),
            Text(kProgram),
            Flag(rt),
        });
    }
}

// Builds the whole text from the tables in one call, in the same record order as StoreSaleMstND.
// It computes no member points, so PTSUM and PTEXT must already be in the header row. A failure
// reaches the caller as an exception and no partial text is returned.
QString Build(const TSaleBatchTables& t, const TSaleBatchArgs& args)
{
    QString text;
    AppendHeader(text, t.mst, args);
    AppendPayments(text, t.sst, args);
    AppendLines(
        text, t.dtl, args, [&](int idx) { AppendDiscountShares(text, t.dcd, idx, args); },
        [&](int idx) { AppendMemos(text, t.mmo, idx, args); });
    AppendOrder(text, t.ord, args);
    AppendPatterns(text, t.dcm, t.mst.FieldByName("MBR_PK").AsString(), args);
    return text;
}

} // namespace SaleBatch

// ---- The data module's builder: psSQL from the bill in memory ----

namespace {

// Gathers the settings afresh for each writer. restStaysOpen is not filled in here: only the
// header reads it, and StoreSaleMstND sets it. The sale type is likewise used by the header alone,
// so the other callers pass an empty one.
TSaleBatchArgs ArgsOf(const QString& saleType, const QString& uid, const QString& saleDate, bool isReturn)
{
    TSaleBatchArgs a;
    a.saleType = saleType;
    a.uid = uid;
    a.saleDate = saleDate;
    a.isReturn = isReturn;
    // An unset weather is written as ''.
    a.weather = gConfig.Weather.isNull() ? QString() : QString(gConfig.Weather);
    a.staffNo = gConfig.CnTempID.isEmpty() ? gs_jumu_sabun : gConfig.CnTempID;
    a.includeVat = gConfig.IncludeVat;
    a.sectionOn = gConfig.SectionOn;
    a.currSection = gConfig.CurrSection;
    a.storeCode = gConfig.StoreCode;
    a.posId = gConfig.PosID;
    // CM is looked up when a card number is divided, not when the arguments are gathered, so a
    // missing module stops only the writers that need it.
    a.divideCardNo = [](const QString& cardNo, qint8 optn) {
        if (!CM)
            throw std::logic_error("the common module is not created");
        return CM->DivideCardNo(cardNo, optn);
    };
    a.markPaymentNo = MarkPaymentNo;
    return a;
}

// Runs one writer; its failure is logged under its name and answered false.
template <class F>
bool Logged(const char* name, F&& write)
{
    // Records added before the failure stay in psSQL. After a false answer the text is incomplete
    // and must not be sent.
    try {
        write();
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.") + QLatin1String(name) + QStringLiteral(" Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

// Switches a table's controls off for the life of the object. The destructor switches them on
// again even when a writer throws, and copying is ruled out because a copy would switch them on a
// second time.
class ControlsOff {
public:
    explicit ControlsOff(TVirtualTable& table) : table_(table) { table_.DisableControls(); }
    ~ControlsOff() { table_.EnableControls(); }
    ControlsOff(const ControlsOff&) = delete;
    ControlsOff& operator=(const ControlsOff&) = delete;

private:
    TVirtualTable& table_;
};

} // namespace

// Leaves the points the bill earns in pc_ptsum, starting from 0 on each call so that a repeated
// store does not add them twice. PSRT is a percentage. With PtMode '0' the lines alone decide;
// otherwise the payments decide how much of the lines' value earns.
bool TDM::lf_process_customer_point()
{
    pc_ptsum = 0;
    const double rate = vtb_MST.FieldByName("PSRT").AsFloat();
    // A row with amount 0 does not count as a payment of that kind.
    auto paidWith = [this](const char* type) {
        for (int i = 1; i <= vtb_SST.RecordCount(); ++i) {
            const TRecordView row = vtb_SST.RecordView(i);
            if (row.AsString("TYPE") == QLatin1String(type) && row.AsInteger("AMOUNT") != 0)
                return true;
        }
        return false;
    };
    // Any payment of kind "008" leaves the whole bill without points while this setting is on.
    // Kind "013" does so whatever the setting.
    if (gConfig.PtSaveOnPrepay && paidWith("008"))
        return true;
    if (paidWith("013"))
        return true;

    Currency earning;   // the value of the lines that earn points
    for (int i = 1; i <= vtb_DTL.RecordCount(); ++i) {
        const TRecordView line = vtb_DTL.RecordView(i);
        if (!line.AsBoolean("PT_ON"))
            continue;
        // In this mode each line earns directly: 20000 at a PSRT of 3 adds 600.
        if (gConfig.PtMode == u'0')
            pc_ptsum += line.AsCurrency("TTAMT") * rate / 100;
        else
            earning += line.AsCurrency("TTAMT");
    }
    if (gConfig.PtMode == u'0')
        return true;

    // By payment kind: each payment earns on what is left of the earning
    // value, a kind without a rate earns nothing, and once the payments have
    // used the value up (it stops at 0) later ones earn nothing.
    for (int i = 1; i <= vtb_SST.RecordCount(); ++i) {
        // A kind not listed here is passed over without using up any of the earning value. A
        // listed kind whose rate is 0 earns nothing but does use it up.
        const TRecordView row = vtb_SST.RecordView(i);
        const QString type = row.AsString("TYPE");
        float kindRate = 0;
        if (type == QLatin1String("001") || type == QLatin1String("004"))
            kindRate = gConfig.PtStoreCash;
        else if (type == QLatin1String("002"))
            kindRate = gConfig.cashbillrt;
        else if (type == QLatin1String("003"))
            kindRate = gConfig.PtStoreCard;
        else
            continue;
        // Take an earning value of 10000, a "001" payment of 4000 and a "003" payment of 8000,
        // both kinds with a rate. The first earns on 4000 and leaves 6000; the second earns on
        // those 6000 and leaves 0. With PSRT 1 that makes 40 + 60 = 100 points.
        const Currency amount = row.AsInteger("AMOUNT");
        const Currency share = earning >= amount ? amount : earning;
        if (kindRate != 0 && share > Currency(0))
            pc_ptsum += share * rate / 100;
        earning = earning >= amount ? earning - amount : Currency(0);
    }
    return true;
}

// Builds the sale into psSQL: points first, then the header, payments, lines, order and patterns.
// psSQL is not cleared here, so it must be empty on entry. The answer is false when a step reports
// failure or an exception is caught.
bool TDM::StoreSaleMstND(const QString& asSaleType, const QString& asUid, const QString& asSaleDate, bool abReturn)
{
    try {
        // Without a point rate the header row keeps the PTSUM and PTEXT it already has.
        if (vtb_MST.FieldByName("PSRT").AsFloat() != 0) {
            lf_process_customer_point();
            // The points must be posted before AppendHeader runs, since it reads them back from
            // this row. PTEXT becomes the old balance plus the new points: 1500 + 600 = 2100.
            vtb_MST.Edit();
            vtb_MST.FieldByName("PTSUM").SetAsInteger(int(pc_ptsum.wholeWon()));
            vtb_MST.FieldByName("PTEXT").SetAsCurrency(Currency(vtb_MST.FieldByName("POINT").AsInteger()) + pc_ptsum);
            vtb_MST.Post();
        }
        TSaleBatchArgs args = ArgsOf(asSaleType, asUid, asSaleDate, abReturn);
        args.restStaysOpen = ::RestStaysOpen();
        SaleBatch::AppendHeader(psSQL, vtb_MST, args);
        // The && stops at the first step that fails, so later records are not added to a broken
        // text. The code below still runs in that case and the failure is returned at the end.
        const bool complete = StoreSaleSstND(asSaleDate, asUid, piSaleNo, abReturn)
                              && StoreSaleDtlND(asSaleDate, asUid, piSaleNo, abReturn)
                              && StoreSaleOrdND(asSaleDate, asUid, piSaleNo, abReturn)
                              && StoreSaleDCMND(asSaleDate, asUid, piSaleNo, abReturn);

        // The sale screen's duplicate-payment check reads the payment row the
        // walk ended on.
        if (vtb_preMST.IsEmpty())
            vtb_preMST.Append();
        else
            vtb_preMST.Edit();
        // Nothing may move the cursor of vtb_SST between the payment walk and these reads, or the
        // check would compare against another payment.
        vtb_preMST.FieldByName("PVTYPE").SetAsString(vtb_SST.FieldByName("TYPE").AsString());
        vtb_preMST.FieldByName("PVDATE").SetAsString(asSaleDate);
        // Keeps only part 1 of the card number, as the divider returns it.
        vtb_preMST.FieldByName("PVCARD").SetAsString(args.divideCardNo(vtb_SST.FieldByName("CARD_NO").AsString(), 1));
        vtb_preMST.FieldByName("PVAUTH").SetAsString(vtb_SST.FieldByName("APPROVAL_NO").AsString());
        vtb_preMST.FieldByName("PVAMT").SetAsInteger(int(vtb_MST.FieldByName("BILL_AMT").AsCurrency().wholeWon()));
        vtb_preMST.Post();
        return complete;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.StoreSaleMstND Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

// aiNumb and aiSeq go into no record: the receiving procedure numbers the
// sale and its rows.
bool TDM::StoreSaleSstND(const QString& asSaleDate, const QString& asUid, int /*aiNumb*/, bool abReturn)
{
    return Logged("StoreSaleSstND", [&] {
        SaleBatch::AppendPayments(psSQL, vtb_SST, ArgsOf(QString(), asUid, asSaleDate, abReturn));
    });
}

bool TDM::StoreSaleDtlND(const QString& asSaleDate, const QString& asUid, int aiNumb, bool abReturn)
{
    return Logged("StoreSaleDtlND", [&] {
        // Declared inside the logged function, so the controls are back on before a failure is
        // written to the log.
        const ControlsOff quiet(vtb_DTL);
        // The sale's shares and memos go through this class's own methods, each of which logs a
        // failure under its own name.
        SaleBatch::AppendLines(
            psSQL, vtb_DTL, ArgsOf(QString(), asUid, asSaleDate, abReturn),
            [&](int idx) { StoreSaleDcdND(asSaleDate, asUid, aiNumb, 0, idx, abReturn); },
            [&](int idx) { StoreSaleMmoND(asSaleDate, asUid, aiNumb, 0, idx, abReturn); });
    });
}

bool TDM::StoreSaleDcdND(const QString& asSaleDate, const QString& asUid, int /*aiNumb*/, int /*aiSeq*/, int aiIdx,
                         bool abReturn)
{
    return Logged("StoreSaleDcdND", [&] {
        SaleBatch::AppendDiscountShares(psSQL, vtb_DCD, aiIdx, ArgsOf(QString(), asUid, asSaleDate, abReturn));
    });
}

bool TDM::StoreSaleMmoND(const QString& asSaleDate, const QString& asUid, int /*aiNumb*/, int /*aiSeq*/, int aiIdx,
                         bool abReturn)
{
    return Logged("StoreSaleMmoND", [&] {
        SaleBatch::AppendMemos(psSQL, vtb_MMO, aiIdx, ArgsOf(QString(), asUid, asSaleDate, abReturn));
    });
}

bool TDM::StoreSaleOrdND(const QString& asSaleDate, const QString& asUid, int /*aiNumb*/, bool abReturn)
{
    return Logged("StoreSaleOrdND", [&] {
        SaleBatch::AppendOrder(psSQL, vtb_ORD, ArgsOf(QString(), asUid, asSaleDate, abReturn));
    });
}

bool TDM::StoreSaleDCMND(const QString& asSaleDate, const QString& asUid, int /*aiNumb*/, bool abReturn)
{
    return Logged("StoreSaleDCMND", [&] {
        // The member key is read from the header row at this moment, so vtb_MST must still stand
        // on the bill being stored.
        SaleBatch::AppendPatterns(psSQL, vtb_DCM, vtb_MST.FieldByName("MBR_PK").AsString(),
                                  ArgsOf(QString(), asUid, asSaleDate, abReturn));
    });
}
