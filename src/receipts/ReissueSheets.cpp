#include "receipts/ReissueSheets.h"

#include "platform/TextHelpers.h"
#include "receipts/SettleSheetLines.h"

using namespace SettleLine;

namespace {

QString Stamp(const QDateTime& at)
{
    return at.toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

// The head of both reprints: title, closing time, store, terminal, user, now.
void AddReprintHead(QStringList& lines, const QString& title, const TSettleRow& row, const TSheetHead& head)
{
    lines << Title(title) << QString();
    lines << Head(QStringLiteral("[마감일자] "), Stamp(row.end)) << Head(QStringLiteral("[지 점 명] "), head.storeName)
          << Head(QStringLiteral("[POS 번호] "), head.posId) << Head(QStringLiteral("[정 산 자] "), head.userName)
          << Head(QStringLiteral("[출력일시] "), Stamp(head.printedAt));
    lines << Rule();
}

// A middle settlement keeps its discounts, coupons and service only as their
// sum (PLDAMT); a closing keeps them apart as well.
Currency TotalDiscount(const TSettleRow& row)
{
  const Currency apart = row["PLHJEP"] + row["PLKSER"] + row["PLHGIN"];
  return row["PLPOSA"] + (apart != Currency() ? apart : row["PLDAMT"]) +
         row["PLOKSA"] + row["PLJSKM"];
}

} // namespace

namespace ReissueSheet {

QStringList Settlement(const TSettleRow& row, const TSheetHead& head, const QVector<TProductRow>* products)
{
    QStringList lines;
    const auto value = [&](const char16_t* label, Currency amount) { lines << Value(QString::fromUtf16(label), amount); };
    const auto column = [&](const char16_t* label, const char* name) { value(label, row[QLatin1String(name)]); };
    AddReprintHead(lines, QStringLiteral("*** 정산 재출력 ***"), row, head);
    lines << Rule();
    lines << QStringLiteral("[금전유동현황]");
    column(u" 이전마감시제금", "PLBSAM");
    column(u"+영 업 준 비 금 ", "PLYAMT");
    value(u"+현금매출(현금영수증)", row["PLCASH"] + row["PLCAYS"]);
    column(u"+미수현금입금", "PLMISUCSH");
    column(u"+상품권현금매출", "PLSANGCSH");
    column(u"+선입금현금매출", "PLPREIBCSH");
    column(u"+경비입금", "PLKYIB");
    column(u"-경비출금", "PLKYJI");
    column(u"+중간입금", "PLPOIB");
    column(u"-중간출금", "PLPOCH");
    // PLKABU is counted less hold: a surplus is cash the drawer has more.
    value(u"-중간정산과부족금", -row["PLKABU"]);
    column(u"-중간정산출금", "PLJSCK");
    column(u"+중간정산입금", "PLJSIK");
    column(u"-선입금환불", "PLPRERETURN");
    lines << Rule();
    // The previous closing's float is shown but not counted; the returned
    // amounts are taken off although the cash flow has no line for them.
    value(u" 총 정산총액", row["PLYAMT"] + row["PLCASH"] + row["PLCAYS"] + row["PLMISUCSH"] + row["PLSANGCSH"]
                               + row["PLPREIBCSH"] + row["PLKYIB"] + row["PLPOIB"] - row["PLKYJI"] - row["PLPOCH"]
                               - row["PLNAMT"] + row["PLKABU"] - row["PLJSCK"] + row["PLJSIK"] - row["PLPRERETURN"]);
    lines << Rule();
    lines << QStringLiteral("[매출 내역]");
    column(u" 현       금", "PLCASH");
    column(u" 현금영수증", "PLCAYS");
    column(u" 신용 카드", "PLCARD");
    column(u" Backup단말기", "PLDAMM");
    column(u" 통장 입금", "PLTOIB");
    column(u" 상품권사용,", "PLKSAN");
    column(u" 선입금사용,", "PLKSUN");
    column(u" 미수 처리", "PLWHME");
    column(u" 환전쿠폰(식권)", "PLKCOU");
    column(u" 반환금(상품권,환전쿠폰,환경분담금)", "PLNAMT");
    lines << Rule();
    column(u"          순매출액", "PLGAMT");
    column(u"          부 가 세", "PLTAX");
    column(u"          실매출액", "PLSUME");
    lines << Rule();
    lines << QStringLiteral("[할인 내역]");
    column(u" 포 인 트 사 용", "PLPOSA");
    value(u" 할 인 서 비 스", row["PLHJEP"] + row["PLKSER"]);
    column(u" 쿠 폰 사 용", "PLHGIN");
    column(u" 이벤트 쿠폰사용", "PLHCOU");
    column(u" OK 캐시백 사용", "PLOKSA");
    column(u" 절 사 금 액", "PLJSKM");
    lines << Rule();
    lines << QStringLiteral("[매출 합계]");
    column(u" 총 매 출 액", "PLCHME");
    value(u" 총 할 인 액", TotalDiscount(row));
    column(u" 실 매 출 액", "PLSUME");
    lines << Rule() << DoubleRule();
    if (products)
        lines << ClosingSheet::ProductTable(*products);
    return lines;
}

QStringList Sales(const TSettleRow& row, const TSheetHead& head)
{
    QStringList lines;
    const auto column = [&](const char16_t* label, const char* name) {
        lines << Value(QString::fromUtf16(label), row[QLatin1String(name)]);
    };
    AddReprintHead(lines, QStringLiteral("*** 매출 재출력 ***"), row, head);
    lines << QStringLiteral("[일일경비]");
    column(u" 경비 지출", "PLKYJI");
    column(u" 경비 입금", "PLKYIB");
    lines << Value(QStringLiteral(" 경비 총액"), row["PLKYIB"] - row["PLKYJI"]);
    lines << Rule();
    lines << QStringLiteral("[반품내역]");
    static const std::pair<const char16_t*, const char*> returns[] = {
        {u" 현금", "PLBCAH"},     {u" 타지점 현금", "PLBTAH"}, {u" 카드", "PLBCAD"},   {u" 단말기", "PLBDAM"},
        {u" 상품권", "PLBSAN"},   {u" 제휴쿠폰", "PLBJEH"},    {u" 통장 입금", "PLBTON"}, {u" 미수 입금", "PLBYOI"},
        {u" 선입금", "PLBSUN"},   {u" 포인트", "PLBPOI"},      {u" 할인", "PLBHAL"}};
    for (const auto& [label, name] : returns)
        column(label, name);
    lines << Rule();
    lines << QStringLiteral("[할인내역]");
    column(u" 제휴사 쿠폰", "PLHCOU");
    column(u" 자 사 쿠 폰", "PLHGIN");
    column(u" 제 품 할 인", "PLHJEP");
    lines << Rule();
    lines << QStringLiteral("[기타 세부내역]");
    static const std::pair<const char16_t*, const char*> details[] = {
        {u" 포인트 적립", "PLKPOI"}, {u" 환경 분담", "PLKWHA"}, {u" 주  문", "PLKJUM"},     {u" 서비스", "PLKSER"},
        {u" 시  식", "PLKSIS"},      {u" 증  정", "PLKJUN"},    {u" 폐  기", "PLKPEG"},      {u" 캐쉬백 사용", "PLOKSA"},
        {u" 캐쉬백 적립", "PLKOKJ"}, {u" 제품 물대", "PLJEML"}, {u" KTF할인카드", "PLKTDC"}, {u" 기프티콘", "PLGIFT"}};
    for (const auto& [label, name] : details)
        column(label, name);
    lines << Rule();
    lines << QStringLiteral("[건수내역]");
    static const std::pair<const char16_t*, const char*> counts[] = {
        {u" 현금", "PLCCAS"},        {u" 현금 반품", "PLCCBA"},   {u" 타점현금반품", "PLCTAJ"},
        {u" 카드", "PLCCAD"},        {u" 카드 반품", "PLCCDB"},   {u" 현금 영수증", "PLCHYY"},
        {u" 통장 입금", "PLCTON"},   {u" 통장 반품", "PLCTNB"},   {u" 상품권 매출", "PLCSAN"},
        {u" 상품권 반품", "PLCSAB"}, {u" 주문", "PLCJUM"},        {u" 주문 반품", "PLCJUB"},
        {u" 돈통 열림", "PLCDON"}};
    for (const auto& [label, name] : counts)
        column(label, name);
    lines << DoubleRule();
    return lines;
}

QStringList Preview(const TSettleRow& row, const TPreviewHead& head, const QVector<TProductRow>* products)
{
    const QString frame(kPreviewWidth, u'-');
    const QString doubleFrame(kPreviewWidth, u'=');
    QStringList lines;
    const auto pair = [&](const char16_t* label, Currency amount) {
        lines << strPadR(QString::fromUtf16(label), 25) + QStringLiteral(" : ") + strPadL(IntCmStr(amount), 17);
    };
    const auto column = [&](const char16_t* label, const char* name) { pair(label, row[QLatin1String(name)]); };
    const auto section = [&](const QString& name) { lines << strPadC(name, kPreviewWidth); };
    lines << doubleFrame << u'|' + strPadC(QStringLiteral("*** 정산 내역서 ***"), kPreviewWidth - 2) + u'|' << doubleFrame;
    lines << QStringLiteral("[시작일자] ") + Stamp(row.start) << QStringLiteral("[마감일자] ") + Stamp(row.end)
          << QStringLiteral("[지 점 명] ") + head.storeName << QStringLiteral("[POS 번호] ") + head.posId
          << QStringLiteral("[정 산 자] ") + head.workName;
    lines << frame;
    section(QStringLiteral("[매출내역]"));
    column(u"현금매출", "PLCASH");
    column(u"현금영수증", "PLCAYS");
    column(u"신용카드", "PLCARD");
    column(u"Backup단말기", "PLDAMM");
    column(u"통장입금", "PLTOIB");
    column(u"상품권사용", "PLKSAN");
    column(u"선입금사용", "PLKSUN");
    column(u"미수처리", "PLWHME");
    column(u"환전쿠폰(식권)", "PLKCOU");
    column(u"반환금(상품권,환전쿠폰,환경분담금)", "PLNAMT");
    lines << frame;
    column(u"순매출액", "PLGAMT");
    column(u"부가세", "PLTAX");
    column(u"실매출액", "PLSUME");
    column(u"총 매출액", "PLCHME");
    pair(u"총 할인액", TotalDiscount(row));
    lines << frame;
    section(QStringLiteral("[상품권/선입금매출/미수입금]"));
    column(u"상품권현금매출", "PLSANGCSH");
    column(u"선입금현금매출", "PLPREIBCSH");
    column(u"미수현금매출", "PLMISUCSH");
    column(u"상품권카드매출", "PLSANGCRD");
    column(u"선입금카드매출", "PLPREIBCRD");
    column(u"미수카드매출", "PLMISUCRD");
    column(u"상품권통장매출", "PLSANGTOIB");
    column(u"선입금통장매출", "PLPREIBTOIB");
    column(u"미수통장매출", "PLMISUTOIB");
    lines << frame;
    section(QStringLiteral("[정산(마감)자료]"));
    column(u"*이전마감시제금", "PLBSAM");
    column(u"+영업준비금", "PLYAMT");
    pair(u"+현금영수/현금매출", row["PLCASH"] + row["PLCAYS"]);
    column(u"+미수현금입금", "PLMISUCSH");
    column(u"+상품권현금매출(가수금)", "PLSANGCSH");
    column(u"+선입금현금매출(가수금)", "PLPREIBCSH");
    column(u"+경 비 입 금", "PLKYIB");
    column(u"+중 간 입 금", "PLPOIB");
    column(u"+중간정산입금", "PLJSIK");
    column(u"-경 비 출 금", "PLKYJI");
    column(u"-중 간 출 금", "PLPOCH");
    column(u"-중간정산출금", "PLJSCK");
    column(u"-선입금환불", "PLPRERETURN");
    pair(u"-중간정산과부족금", -row["PLKABU"]);
    column(u"-반환금(상품권,환전쿠폰", "PLNAMT");
    lines << frame;
    const Currency plus = row["PLYAMT"] + row["PLCASH"] + row["PLCAYS"] + row["PLMISUCSH"] + row["PLSANGCSH"]
                          + row["PLPREIBCSH"] + row["PLKYIB"] + row["PLPOIB"] + row["PLJSIK"];
    pair(u"+합계금액", plus);
    pair(u"-합계금액", row["PLKYJI"] + row["PLPOCH"] + row["PLJSCK"] + row["PLPRERETURN"] - row["PLKABU"] + row["PLNAMT"]);
    // Here the middle settlements' over or short is added; the total is
    // the drawer's cash, the prepayment refunds paid out taken off.
    pair(u"정산총액", plus - row["PLKYJI"] - row["PLPOCH"] - row["PLNAMT"] + row["PLKABU"] - row["PLJSCK"]
                          - row["PLPRERETURN"]);
    lines << frame;
    column(u"정산입금", "PLMJIB");
    column(u"금고잔액", "PLKUMG");
    pair(u"과부족금", row.kind == u"4" ? row["PLMKUJ"] : row["PLKABU"]);
    column(u"정산출금", "PLMJCH");
    column(u"다음시제금", "PLNSAM");
    lines << frame;
    section(QStringLiteral("[할인내역]"));
    column(u"+포인트사용", "PLPOSA");
    pair(u"+할인,서비스", row["PLHJEP"] + row["PLKSER"]);
    column(u"+쿠폰사용", "PLHGIN");
    column(u"+이벤트쿠폰사용", "PLHCOU");
    column(u"+OK캐시백", "PLOKSA");
    column(u"+절사금액", "PLJSKM");
    lines << frame;
    column(u"접대", "PLKJUB");
    column(u"객수", "PLCCUS");
    if (row["PLCCUS"] == Currency(0))
        lines << strPadR(QStringLiteral("객단가"), 25) + QStringLiteral(" : ") + strPadL(QStringLiteral("0"), 17);
    else
        column(u"객단가", "PLCCDA");
    lines << frame;
    static const char16_t* const faces[9] = {u"십만원", u"오만원", u"만  원", u"오천원", u"천  원",
                                             u"오백원", u"백  원", u"오십원", u"십  원"};
    static const int values[9] = {100000, 50000, 10000, 5000, 1000, 500, 100, 50, 10};
    for (int i = 0; i < 9; ++i)
        pair(faces[i], row[QStringLiteral("PLMES%1").arg(i + 1)] * values[i]);
    lines << frame;
    column(u"총합계", "PLKUMG");
    lines << frame;
    column(u"테이블잔여결제금", "PLTBJK");
    column(u"테이블잔여고객수", "PLTBCT");
    lines << doubleFrame;
    if (products) {
        // The table keeps its 42-column rows; its rules run the statement's width.
        for (const QString& line : ClosingSheet::ProductTable(*products)) {
            if (line == Rule())
                lines << frame;
            else if (line == DoubleRule())
                lines << doubleFrame;
            else
                lines << line;
        }
    }
    return lines;
}

} // namespace ReissueSheet
