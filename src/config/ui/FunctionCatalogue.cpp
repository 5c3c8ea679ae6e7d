/*
 * Supplies the fixed table of button captions and command numbers. Captions must be unique, since
 * the button page recognises a used entry by its caption alone.
 */
#include "config/ui/FunctionCatalogue.h"

const QVector<TCatalogueCommand>& FunctionCatalogue()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The static initialisation runs once even if threads call together.
    static const QVector<TCatalogueCommand> list = [] {
        const struct {
            const char* caption;
            int command;
        } entries[] = {
            {"할인/서비스", 722}, {"테이블\r\n주문/취소", 726}, {"주문완료", 724},     {"주방메모", 723},
            {"Take Out", 819},    {"시식증정\r\n폐기", 711},    {"세트설정", 812},     {"임의등록", 802},
            {"쿠폰", 712},        {"주문", 713},                {"환전", 714},         {"대기", 717},
            {"발주입출고", 801},  {"일일경비", 803},            {"중간정산", 804},     {"직원관리", 805},
            {"부가세제외", 808},  {"환경\r\n분담금", 716},      {"회수/입금", 816},    {"카운트시작", 810},
            {"카운트추가", 817},  {"카운트해제", 811},          {"카운트삭제", 818},   {"1 + 1", 820},
            {"기프티콘", 821},    {"판매2적용", 809},           {"포인트 변환", 708},  {"원격지원", 806},
            {"판매수시작", 814},  {"영수증/반품", 721},         {"객수창", 822},       {"포장", 715},
            {"직원공지", 823},    {"알림공지", 824},            {"품목등록/수정", 825}, {"KTF카드", 826},
            {"상품권수불부", 828}, {"직전영수증\r\n출력", 829}, {"√체크", 830},       {"전송구분", 831},
            {"제품등록", 832},    {"제품해제", 833},            {"카드매출", 834},
        };
        QVector<TCatalogueCommand> l;
        // Appending keeps the table order, which decides the catalogue button each command gets.
        for (const auto& e : entries)
            l.append({QString::fromUtf8(e.caption), e.command});
        return l;
    }();
    return list;
}
