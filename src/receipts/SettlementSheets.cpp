#include "receipts/SettlementSheets.h"

#include "platform/CodePage.h"
#include "platform/TextHelpers.h"
#include "receipts/ClosingSheets.h"
#include "receipts/SettleSheetLines.h"

using namespace SettleLine;

namespace {

struct TFigureLine {
    const char16_t* caption;   // nullptr: a rule; a caption starting "[" is a section heading
    const char* label;
};

void AddHead(QStringList& lines, const QString& title, const TSheetHead& head)
{
    const QString now = head.printedAt.toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    lines << Title(title) << QString() << Head(QStringLiteral("[마감일자] "), now)
          << Head(QStringLiteral("[지 점 명] "), head.storeName) << Head(QStringLiteral("[POS 번호] "), head.posId)
          << Head(QStringLiteral("[담 당 자] "), head.userName) << Head(QStringLiteral("[출력일시] "), now) << Rule();
}

QStringList Sheet(const QString& title, const TSheetHead& head, const SettlementSheet::TFigure& figure,
                  std::initializer_list<TFigureLine> body)
{
    QStringList lines;
    AddHead(lines, title, head);
    for (const TFigureLine& l : body) {
        if (!l.caption)
            lines << Rule();
        else if (!l.label)
            lines << QString::fromUtf16(l.caption);
        else
            lines << Value(QString::fromUtf16(l.caption), figure(QLatin1String(l.label)));
    }
    lines << DoubleRule();
    return lines;
}

} // namespace

namespace SettlementSheet {

QStringList Summary(const TSheetHead& head, const TFigure& figure)
{
    return Sheet(QStringLiteral("*** 정산 내역 ***"), head, figure,
                 {{u"[금전유동현황]", nullptr},
                  {u"+영 업 준 비 금 ", "lab_Jn8"},
                  {u"+현금매출(현금영수증)", "lab_Jn9"},
                  {u"+경비입금", "lab_Jn10"},
                  {u"-경비출금", "lab_Jn12"},
                  {u"+중간입금", "lab_Jn11"},
                  {u"-중간출금", "lab_Jn13"},
                  {u"-중간정산과부족금", "lab_Jn17"},
                  {u"-중간정산출금", "lab_Jn19"},
                  {u"+중간정산입금", "lab_Jn20"},
                  {u"-선입금환불", "prereturn"},
                  {nullptr, nullptr},
                  {u"       총 정산총액", "lab_Jn16"},
                  {nullptr, nullptr},
                  {u"[매출 내역]", nullptr},
                  {u" 현       금", "lab_Jn1"},
                  {u" 현금영수증", "lab_Jn2"},
                  {u" 신용 카드", "lab_Jn4"},
                  {u" Backup단말기", "lab_Jn5"},
                  {u" 통장 입금", "lab_Jn6"},
                  {u" 상품권사용", "lab_Mc18"},
                  {u" 선입금사용", "lab_Mc17"},
                  {u" 미수 처리", "lab_Mc15"},
                  {u" 환전쿠폰(식권)", "lab_Jn27"},
                  {u" 반환금(상품권,환전쿠폰)", "lab_Jn14"},
                  {nullptr, nullptr},
                  {u"          순매출액", "lab_Jn25"},
                  {u"          부 가 세", "lab_Jn26"},
                  {u"          실매출액", "lab_Jn30"},
                  {nullptr, nullptr},
                  {u"[할인 내역]", nullptr},
                  {u" 포 인 트 사 용", "lab_Mc26"},
                  {u" 할 인 서 비 스", "LAB_MC27"},
                  {u" 쿠 폰 사 용", "LAB_MC67"},
                  {u" 이벤트 쿠폰사용", "LAB_MCl71"},
                  {u" OK 캐시백 사용", "LAB_POINTCARD"},
                  {u" 절 사 금 액", "lab_Jn15"},
                  {nullptr, nullptr},
                  {u"[매출 합계]", nullptr},
                  {u" 총 매 출 액", "lab_Jn7"},
                  {u" 실 매 출 액", "lab_Jn30"},
                  {nullptr, nullptr}});
}

QStringList Detail(const TSheetHead& head, const TFigure& figure)
{
    return Sheet(QStringLiteral("*** 매출 내역 ***"), head, figure,
                 {{u"[일일경비]", nullptr},       {u" 경비 지출", "lab_EailyExpense"},
                  {u" 경비 입금", "lab_EailyDeposit"}, {u" 경비 총액", "lab_EailySum"},
                  {nullptr, nullptr},             {u"[반품내역]", nullptr},
                  {u" 현금", "lab_Mc1"},          {u" 타지점 현금", "lab_Mc2"},
                  {u" 카드", "lab_Mc3"},          {u" 단말기", "lab_Mc4"},
                  {u" 상품권", "lab_Mc5"},        {u" 제휴쿠폰", "lab_Mc6"},
                  {u" 통장 입금", "lab_Mc7"},     {u" 미수 입금", "lab_Mc8"},
                  {u" 선입금", "lab_Mc9"},        {u" 포인트", "lab_Mc10"},
                  {u" 할  인", "lab_Mc11"},       {nullptr, nullptr},
                  {u"[할인내역]", nullptr},       {u" 제휴사 쿠폰", "lab_Mc12"},
                  {u" 자 사 쿠 폰", "lab_Mc13"},  {u" 제 품 할 인", "lab_Mc14"},
                  {nullptr, nullptr},             {u"[기타 세부내역]", nullptr},
                  {u" 포인트 적립", "lab_Mc16"},  {u" 환경 분담", "lab_Mc20"},
                  {u" 주  문", "lab_Mc21"},       {u" 서비스", "lab_Mc22"},
                  {u" 시  식", "lab_Mc23"},       {u" 증  정", "lab_Mc24"},
                  {u" 폐  기", "lab_Mc25"},       {u" 포인트카드 사용", "lab_Mc28"},
                  {u" 캐쉬백 적립", "lab_Mc29"},  {u" 제품 물대", "lab_Mc47"},
                  {u" KTF할인카드", "lab_Mc50"},  {u" 기프티콘", "lab_Mc51"},
                  {nullptr, nullptr},             {u"[건수내역]", nullptr},
                  {u" 현금", "lab_Mc33"},         {u" 현금 반품", "lab_Mc34"},
                  {u" 타점현금반품", "lab_Mc35"}, {u" 카드", "lab_Mc36"},
                  {u" 카드 반품", "lab_Mc37"},    {u" 현금 영수증", "lab_Mc38"},
                  {u" 통장 입금", "lab_Mc39"},    {u" 통장 반품", "lab_Mc40"},
                  {u" 상품권 매출", "lab_Mc41"},  {u" 상품권 반품", "lab_Mc42"},
                  {u" 주     문", "lab_Mc43"},    {u" 주문 반품", "lab_Mc44"},
                  {u" 돈통 열림", "lab_Mc45"}});
}

QStringList PaymentList(const TSheetHead& head, const QVector<TBill>& bills)
{
    QStringList lines;
    const QDate day = bills.isEmpty() ? QDate(1899, 12, 30) : bills.first().at.date();
    lines << Title(QStringLiteral("***") + day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 결재 내역 ***"))
          << QString() << Head(QStringLiteral("[지 점 명] "), head.storeName)
          << Head(QStringLiteral("[POS 번호] "), head.posId) << Head(QStringLiteral("[정 산 자] "), head.userName)
          << Head(QStringLiteral("[출력일시] "), head.printedAt.toString(QStringLiteral("yyyy-MM-dd hh:mm")))
          << QString(38, u' ') << strPadR(QStringLiteral("번호   영수증번호     일자     금액  결재"), kWidth) << Rule();
    int paidCount = 0, unpaidCount = 0;
    Currency paidSum, unpaidSum;
    for (const TBill& b : bills) {
        (b.paid ? paidCount : unpaidCount) += 1;
        (b.paid ? paidSum : unpaidSum) += b.amount;
        // An amount wider than its 8 columns takes the blanks before the
        // mark, then widens the line: it never loses a digit.
        const QString amount = IntCmStr(b.amount);
        const int amountWidth = qMax(8, CodePage::byteLength(amount));
        lines << strPadR(QString::number(b.seq), 2) + u' ' + strPadL(b.saleNo, 16) + u' '
                     + strPadL(b.at.toString(QStringLiteral("hh:mm:ss")), 8) + u' ' + strPadL(amount, amountWidth)
                     + QString(qMax(1, 11 - amountWidth), u' ') + (b.paid ? u'O' : u'X');
    }
    lines << Rule();
    const auto total = [](const QString& label, int count, Currency sum) {
        return strPadR(label + strPadL(QString::number(count) + u'건', 10) + QStringLiteral("    ")
                           + strPadL(IntCmStr(sum), qMax(10, CodePage::byteLength(IntCmStr(sum)))),
                       kWidth);
    };
    lines << total(QStringLiteral("결재         "), paidCount, paidSum)
          << total(QStringLiteral("미결재       "), unpaidCount, unpaidSum) << DoubleRule();
    return lines;
}

} // namespace SettlementSheet
