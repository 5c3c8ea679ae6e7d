// The member desk's search: the kinds, the searches made at once and those
// handed to the sale screen's search timer, the result grid and choosing a
// member in it.
#include "screens/members/u626_Member.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "engine/BillMembers.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "screens/backoffice/BackOfficeTables.h"
#include "screens/sale/u601_Sale.h"
#include "shell/MemberCode.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// The result columns the grid and the record read.
const QStringList kResultFields{
    QStringLiteral("ABCARD"), QStringLiteral("ABNAME"),  QStringLiteral("ABPJAN"),  QStringLiteral("ABGADT"),
    QStringLiteral("ABGRAD"), QStringLiteral("ABTEL1"),  QStringLiteral("ABMOBI"),  QStringLiteral("ABADDR"),
    QStringLiteral("ABADNB"), QStringLiteral("CUSTCARD"), QStringLiteral("ABBAR"),  QStringLiteral("ABZIP"),
    QStringLiteral("ABBIDT"), QStringLiteral("ABweDT"),  QStringLiteral("ABSEX"),   QStringLiteral("ABYMGU1"),
    QStringLiteral("ABYMGU2"), QStringLiteral("msgtype"), QStringLiteral("netid"),  QStringLiteral("ABBUUT")};

enum TKind { kPhone, kBarcode, kCard, kName, kNumber };

// The code a scanned or typed member code is searched by: its first 12
// characters, converted when they are a member card's code.
QString BarcodeWord(const QString& text)
{
    const QString first = text.left(12);
    if (first.size() == 12 && first.startsWith(u'7')) {
        const QString converted = EncryptBarcodeC(first, false);
        if (!converted.isEmpty())
            return converted;
    }
    return first;
}

std::shared_ptr<TRowSet> CurrentResult()
{
    return DM->UseHeadOffice() ? DM->cds_FindCust : DM->asp_findcust;
}

} // namespace

void TF626_Member::CMB_GUBUNClick()
{
    edt_Tel->clear();
    edt_Tel->setFocus();
    BTN_INQUIRY->setVisible(CMB_GUBUN->currentIndex() == kName);
}

void TF626_Member::edt_FindChange()
{
    const QString text = edt_Tel->text();
    if (text.isEmpty())
        return;
    switch (CMB_GUBUN->currentIndex()) {
    case kPhone:
        if (text.size() >= 4) {
            DM->FindCustomer(text, 1);
            SyncSearchResult();
        }
        HandOverSearch(3);
        break;
    case kBarcode:
    case kCard:
        HandOverSearch(4);
        break;
    case kNumber:
        HandOverSearch(6);
        break;
    default:
        break;
    }
}

// The sale screen's search timer runs the search a moment after the last change.
void TF626_Member::HandOverSearch(int kind)
{
    if (F601_Sale) {
        F601_Sale->piFindCust = qint8(kind);
        F601_Sale->pdtFindtime.restart();
    }
}

// Enter searches at once by the kind chosen.
void TF626_Member::RunSearchNow()
{
    const QString text = edt_Tel->text().trimmed();
    if (text.isEmpty())
        return;
    switch (CMB_GUBUN->currentIndex()) {
    case kPhone:
        if (text.size() < 4)
            return;
        DM->FindCustomer(text, 1);
        break;
    case kBarcode:
    case kCard:
        if (text.size() < 4)
            return;
        DM->FindCustomer(BarcodeWord(text), 0);
        break;
    case kName:
        DM->FindCustomer(text, 2);
        break;
    case kNumber:
        DM->FindCustomer(text.left(8), 3);
        break;
    default:
        return;
    }
    if (F601_Sale)
        F601_Sale->piFindCust = 0;
    SyncSearchResult();
}

// A key that would add a 13th character searches the first 12 as a member code.
void TF626_Member::SearchAsBarcode()
{
    DM->FindCustomer(BarcodeWord(edt_Tel->text()), 0);
    SyncSearchResult();
}

void TF626_Member::BTN_INQUIRYClick()
{
    DM->FindCustomer(edt_Tel->text(), 2);
    SyncSearchResult();
    LogPress(BTN_INQUIRY->Caption());
}

void TF626_Member::SyncSearchResult()
{
    const std::shared_ptr<TRowSet> found = CurrentResult();
    if (found == shownResult_.lock() && (found || !ds_FindCust.Active()))
        return;
    shownResult_ = found;
    if (!found) {
        ds_FindCust.Close();
        return;
    }
    const QString current = found->Eof() ? QString() : found->FieldByName(QStringLiteral("ABADNB")).AsString();
    FillTable(ds_FindCust, *found, kResultFields);
    if (!current.isEmpty())
        ds_FindCust.Locate(QStringLiteral("ABADNB"), current);
}

void TF626_Member::tgd_FindMemberMouseUp()
{
    SyncSearchResult();
    const std::shared_ptr<TRowSet> found = CurrentResult();
    if (!found || found->IsEmpty() || !ds_FindCust.Active() || ds_FindCust.IsEmpty())
        return;
    const QString key = ds_FindCust.FieldByName(QStringLiteral("ABADNB")).AsString();
    AttachFromResult(key);
    UpdateLog(QStringLiteral("TF626_Member Click:") + MaskedMemberKey(key));
}

void TF626_Member::tib_Scrolls(TTouchControl* Sender)
{
    tgd_FindMember->setFocus();
    MoveBy(ds_FindCust, Sender->Tag == 401 ? -11 : 11);
    LogPress(static_cast<TTavroImgBtn*>(Sender)->Caption());
}
