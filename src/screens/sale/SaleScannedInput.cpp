// What an entry of the page buffer starts on the item and other pages: a
// member by number, an order taken on an order terminal, a store member
// card, an item by its barcode. Codes reach the log masked, never in clear.
#include "screens/sale/u601_Sale.h"

#include "config/MyConfig.h"
#include "engine/BillMembers.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/ProcParams.h"
#include "platform/RowSet.h"
#include "screens/sale/SaleInputShapes.h"
#include "shell/MemberCode.h"
#include "platform/PosDialog.h"

#include <QSet>

#include <exception>

namespace {

// The rows of the member search just made, on the path it took.
std::shared_ptr<TRowSet> LastSearch()
{
    return DM->UseHeadOffice() ? DM->cds_FindCust : DM->asp_findcust;
}

QString FoundMember()
{
    const std::shared_ptr<TRowSet> rows = LastSearch();
    return rows && !rows->IsEmpty() && !rows->Eof() ? rows->FieldByName(QStringLiteral("ABADNB")).AsString() : QString();
}

} // namespace

bool TF601_Sale::AttachFound()
{
    const QString key = FoundMember();
    if (key.isEmpty())
        return false;
    DM->SelectCustomer(key);
    tde_CustomerInfoChange();
    return true;
}

bool TF601_Sale::AttachSearched(const QString& word, int option)
{
    return DM->FindCustomer(word, option) && AttachFound();
}

void TF601_Sale::ScannedEntry(const QString& code)
{
    if (code.isEmpty())
        return;
    if (SaleInput::MemberNumberShape(code) && AttachSearched(code, 0))
        return;
    if (lf_isorderbarcode(code)) {
        lp_process_orderpos();
        return;
    }
    if (SaleInput::MemberCardShape(code)) {
        MemberCardEntry(SaleInput::MemberCardCode(code));
        return;
    }
    // An item barcode is its first 12 characters; a longer one (EAN-13) is
    // also tried whole, as the item master keeps it.
    const QString barcode = SaleInput::ItemBarcode(code);
    if (RegistItems(QString(), barcode, 0) || (code.size() > barcode.size() && RegistItems(QString(), code, 0)))
        return;
    AttachSearched(code.left(16), 0);
}

// A new member holding only the card number and barcode, then attached.
bool TF601_Sale::NewCardMember(const QString& card)
{
    const QString number = DM->StoreCustInfo(QString(), QString(), QString(), QString(), QString(), QString(), card,
                                             QString(), QString(), QString(), QString(), card, QString(), QString(),
                                             QString(), QString());
    if (number.isEmpty())
        return false;
    UpdateLog(QStringLiteral("TF601_Sale.NewCardMember:") + MaskedMemberKey(number));
    return AttachSearched(number, 3);
}

void TF601_Sale::MemberCardEntry(const QString& code)
{
    if (DM->FindCustBar(code)) {
        if (!AttachSearched(code, 0))
            NewCardMember(code);
        return;
    }
    const QString own = EncryptBarcodeC(code, false);
    if (own.isEmpty()) {
        if (!AttachSearched(code, 0))
            NewCardMember(code);
        return;
    }
    if (!AttachSearched(own, 0))
        NewCardMember(DM->FindCustBar(code) ? code : own);
}

// An order barcode is asked of the head office only; offline, or when it
// does not answer, the code is no order and goes on as an item or a card.
bool TF601_Sale::lf_isorderbarcode(const QString& abarcode)
{
    orderHeader_.reset();
    if (!DM->UseHeadOffice())
        return false;
    try {
        auto rows = std::make_shared<TRowSet>(
            DM->ServerProc(QStringLiteral("GP_SELECT_F4800_ORDERBARCODE"),
                           {Param(QStringLiteral("a_cmcd"), gConfig.CompanyCode),
                            Param(QStringLiteral("a_buut"), gConfig.StoreCode), Param(QStringLiteral("a_barcode"), abarcode)}));
        if (rows->IsEmpty())
            return false;
        orderHeader_ = rows;
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF601_Sale.lf_isorderbarcode Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

void TF601_Sale::lp_process_orderpos()
{
    if (!orderHeader_)
        return;
    const TRowSet header = *orderHeader_;
    orderHeader_.reset();
    auto h = [&](const char* name) { return header.FieldByName(QLatin1String(name)); };
    if (const QString member = h("ohADNB").AsString().trimmed(); !member.isEmpty())
        AttachSearched(member, 3);

    // Lines the order added are taken off again when it cannot be read whole.
    QSet<int> before;
    TVirtualTable& lines = DM->vtb_DTL;
    for (lines.First(); !lines.Eof(); lines.Next())
        before.insert(lines.FieldByName(QStringLiteral("ITEM_IDX")).AsInteger());
    QList<int> added;
    try {
        const TRowSet rows = DM->ServerProc(
            QStringLiteral("GP_SELECT_F4801_ORDERBARCODE"),
            {Param(QStringLiteral("a_cmcd"), h("ohcmcd").AsString()), Param(QStringLiteral("a_buut"), h("ohbuut").AsString()),
             Param(QStringLiteral("a_poid"), h("ohpoid").AsString()), Param(QStringLiteral("a_date"), h("ohdate").AsString()),
             Param(QStringLiteral("a_numb"), h("ohnumb").AsInteger())});
        const bool packed = DM->vtb_MST.FieldByName(QStringLiteral("TBL_TYPE")).AsInteger() == 2;
        for (TRowSet line = rows; !line.Eof(); line.Next()) {
            auto f = [&](const char* name) { return line.FieldByName(QLatin1String(name)); };
            const QString code = f("IMITNB").AsString();
            const QString shortName = f("IMSNAM").AsString();
            const int idx = DM->RegItemSales(
                code, shortName.isEmpty() ? f("IMNAME").AsString() : shortName, QString(),
                f("IMJOFL").AsBoolean() ? code : QString(), gConfig.CurrCasher, f("IMPRC1").AsCurrency(),
                f("IMPRC2").AsCurrency(), f("IMPRC3").AsCurrency(), f("IMDAMT").AsCurrency(), f("IMPAMT").AsInteger(), 0,
                f("odqty").AsInteger(), 0, gConfig.CurrSection, f("IMPORT").AsFloat(), f("IMDCRT").AsFloat(),
                f("IMTXGU").AsString() == u"1", f("IMKSGU").AsString() != u"003", packed, false,
                f("IMJUFL").AsBoolean(), false, f("IMHJFL").AsBoolean(), false, f("IMPOFL").AsBoolean(),
                f("IMHIFL").AsBoolean(), false, false, f("IMPRCH").AsBoolean(), 0, 0, 0, 0);
            if (idx == 0)
                throw std::runtime_error("a line of the order was not registered");
            added << idx;
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF601_Sale.lp_process_orderpos Error:") + QString::fromUtf8(e.what()));
        for (int idx : added)
            if (!before.contains(idx) && lines.Locate(QStringLiteral("ITEM_IDX"), idx))
                DM->ItemDelete(true);
        PosDialog(QStringLiteral("주문 바코드의 주문을 모두 읽지 못해 등록하지 않았습니다."), dtInfo, 2000);
    }
}
