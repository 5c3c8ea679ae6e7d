#include "records/OrderEntry.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/CodePage.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"

#include <exception>

namespace {

constexpr int kNameBytes = 30;

} // namespace

QString DepositText(const QString& typed)
{
    return IntCmStr(StrCmInt(typed));
}

QString OrderEntryRefusal(const TOrderEntry& entry, Currency bill)
{
    if (CodePage::byteLength(entry.orderer) > kNameBytes)
        return QStringLiteral("주문자 성명이 30자를 초과하였습니다");
    if (CodePage::byteLength(entry.receiver) > kNameBytes)
        return QStringLiteral("수취인 성명이 30자를 초과하였습니다");
    if (entry.kind != u"1" && entry.kind != u"2")
        return QStringLiteral("배달 또는 매장방문 여부를 선택해 주세요");
    if (entry.deposit < Currency())
        return QStringLiteral("계약금을 확인해 주세요");
    if (entry.deposit > bill)
        return QStringLiteral("계약금이 결제 금액보다 많습니다");
    return {};
}

bool BookOrder(TDM& dm, const TOrderEntry& entry, Currency bill)
{
    try {
        TVirtualTable& ord = dm.vtb_ORD;
        if (!ord.Active())
            ord.Open();
        ord.EmptyTable();
        ord.Append();
        const auto text = [&ord](const char* field, const QString& value) {
            ord.FieldByName(QLatin1String(field)).SetAsString(value);
        };
        text("POS_NO", gConfig.PosID);
        ord.FieldByName(QStringLiteral("ODATE")).SetAsDateTime(Clock().now());
        text("MODE", QStringLiteral("2"));
        text("TG_BUUT", entry.store);
        ord.FieldByName(QStringLiteral("RCDT")).SetAsDateTime(entry.taken);
        ord.FieldByName(QStringLiteral("DDATE")).SetAsDateTime(entry.due);
        text("ONAME", entry.orderer);
        text("OPHONE", entry.ordererPhone);
        text("DNAME", entry.receiver);
        text("DPHONE", entry.receiverPhone);
        text("TYPE", entry.kind);
        text("DADDR", entry.address);
        text("MMO", entry.memo);
        text("CASHER", gConfig.CnUserID);
        ord.Post();
        TVirtualTable& mst = dm.vtb_MST;
        mst.Edit();
        mst.FieldByName(QStringLiteral("SALETYPE")).SetAsString(QStringLiteral("006"));
        mst.Post();
        return dm.UpsertSST(QStringLiteral("999"), QStringLiteral("1"), {}, QStringLiteral("남은금액"), {}, {}, {}, {},
                            {}, {}, {}, {}, gConfig.CnUserID, {}, bill - entry.deposit, Currency(), 0, 1, 0, 0, 0, 0,
                            0, true, false);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF631_RegOrder.BookOrder Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}
