// The customer page: the telephone and card search edits, the result list,
// the paging keys beside it and the three customer keys, and the search
// timer that runs a search once typing has paused.
#include "screens/sale/u601_Sale.h"

#include "controls/TavroGrid.h"
#include "controls/TavroImgBtn.h"
#include "controls/TouchPictures.h"
#include "engine/BillMembers.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "platform/TextHelpers.h"
#include "platform/VirtualTable.h"
#include "screens/backoffice/BackOfficeTables.h"
#include "screens/members/u626_Member.h"
#include "shell/MemberCode.h"
#include "platform/PosDialog.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTimer>

namespace {

constexpr int kPause = 345;   // ms after the last change before a search runs

const QStringList kFoundFields{QStringLiteral("ABNAME"), QStringLiteral("ABTEL1"), QStringLiteral("ABMOBI"),
                               QStringLiteral("ABADNB")};

// A tap on an edit or its frame makes the edit the pads' edit.
class TSearchEditTap : public QObject {
public:
    TSearchEditTap(TF601_Sale* sale) : QObject(sale), sale_(sale) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* frame = qobject_cast<QLabel*>(watched)) {   // pnl_TelClick, pnl_CardBarClick
            if (event->type() == QEvent::MouseButtonRelease) {
                auto* edit = qobject_cast<QLineEdit*>(frame->property("edit").value<QObject*>());
                sale_->edt_Curr1 = edit;
                edit->setFocus();
                edit->selectAll();
                UpdateLog(QStringLiteral("F601_Sale:") + frame->text());
            }
            return false;
        }
        if (event->type() == QEvent::FocusIn)
            sale_->edt_TelEnter(static_cast<QLineEdit*>(watched));
        else if (event->type() == QEvent::FocusOut)   // edt_CardNoExit
            static_cast<QLineEdit*>(watched)->setStyleSheet(QString());
        return false;
    }

private:
    TF601_Sale* sale_;
};

QString CardWord(const QString& text, int length)
{
    const QString code = text.left(length);
    if (text.size() >= 12 && text.startsWith(u'7')) {
        const QString own = EncryptBarcodeC(code, false);
        if (!own.isEmpty())
            return own;
    }
    return code;
}

} // namespace

void TF601_Sale::BuildCustomerPage()
{
    ds_FindCust = std::make_unique<TVirtualTable>(QStringLiteral("ds_FindCust"));
    auto* tap = new TSearchEditTap(this);
    const auto searchRow = [&](const QString& panel, const QString& name, int tag, const QString& title, int y) {
        auto* frame = new QLabel(title, tbs_Cust);
        frame->setObjectName(panel);
        frame->setGeometry(8, y, 469, 56);
        frame->setFont(TouchFont(13, true));
        frame->setStyleSheet(QStringLiteral("QLabel { color: #1f3350; background: #e6ecf4; padding-left: 8px; }"));
        auto* e = new QLineEdit(tbs_Cust);
        e->setObjectName(name);
        e->setProperty("Tag", tag);
        e->setGeometry(118, y + 6, 352, 44);
        e->setFont(TouchFont(16, true));
        e->installEventFilter(tap);
        connect(e, &QLineEdit::textChanged, this, [this, e] { edt_TelChange(e); });
        frame->setProperty("edit", QVariant::fromValue<QObject*>(e));
        frame->installEventFilter(tap);
        return e;
    };
    edt_Tel = searchRow(QStringLiteral("pnl_Tel"), QStringLiteral("edt_Tel"), 1001, QStringLiteral("전화번호"), 8);
    edt_CardNo = searchRow(QStringLiteral("pnl_CardBar"), QStringLiteral("edt_CardNo"), 1002, QStringLiteral("카드번호"), 70);

    tgd_FindCust = new TTavroGrid(tbs_Cust);
    tgd_FindCust->setObjectName(QStringLiteral("tgd_FindCust"));
    tgd_FindCust->setGeometry(8, 134, 431, 276);
    tgd_FindCust->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                             | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection);
    tgd_FindCust->SetReadOnly(true);
    tgd_FindCust->setFocusPolicy(Qt::ClickFocus);
    tgd_FindCust->Columns().Add(QStringLiteral("ABNAME"), QStringLiteral("성명"), 91);
    tgd_FindCust->Columns().Add(QStringLiteral("ABTEL1"), QStringLiteral("전화번호"), 170);
    tgd_FindCust->Columns().Add(QStringLiteral("ABMOBI"), QStringLiteral("휴대번호"), 170);
    tgd_FindCust->Columns().Add(QStringLiteral("ABADNB"), QString(), 0);
    tgd_FindCust->SetDataSource(ds_FindCust.get());
    tgd_FindCust->OnMouseUp = [this](TTCustomDBGrid*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        tgd_FindCustMouseUp();
    };

    const TMouseEvent up = [this](TTouchControl* s, Qt::MouseButton b, Qt::KeyboardModifiers k, int x, int y) {
        TavroMouseUp(s, b, k, x, y);
    };
    auto* custBtns = new QWidget(tbs_Cust);
    custBtns->setObjectName(QStringLiteral("pnl_CustBtns"));
    custBtns->setGeometry(0, 418, 485, 300);   // the customer pad moves in beside the keys
    const struct {
        const char* name;
        int tag;
        const char* caption;
        QRect at;
        QWidget* parent;
    } keys[] = {
        {"TavroImgBtn24", 608, "▲", {443, 134, 34, 134}, tbs_Cust},
        {"TavroImgBtn23", 609, "▼", {443, 276, 34, 134}, tbs_Cust},
        {"TavroImgBtn20", 551, "고객상세찾기", {8, 2, 148, 94}, custBtns},
        {"TavroImgBtn21", 552, "선수금", {8, 102, 148, 94}, custBtns},
        {"TavroImgBtn22", 553, "포인트추가", {8, 202, 148, 94}, custBtns},
    };
    for (const auto& k : keys) {
        TTavroImgBtn* b = CommandButton(k.parent, QLatin1String(k.name), k.tag, QString::fromUtf8(k.caption), k.at,
                                        TColor(0x8A5A2E));
        b->OnMouseUp = up;
    }

    tmr_FindCust = new QTimer(this);
    tmr_FindCust->setInterval(200);
    connect(tmr_FindCust, &QTimer::timeout, this, [this] { tmr_FindCustTimer(); });
    tmr_FindCust->start();
}

TF601_Sale::TRun TF601_Sale::CustomerSearchCommand(TTouchButton* button)
{
    if (img_Cn2->isVisible()) {
        PosDialog(QStringLiteral("서버 또는 인터넷 장애로 고객을 찾을수 없습니다"), dtOK, 2000);
        return TRun::Stopped;
    }
    v_Click_yn.clear();
    if (pgc_SaleMenu->currentIndex() == 1) {
        pgc_SaleMenu->setCurrentIndex(0);
    } else {
        auto* keys = findChild<QWidget*>(QStringLiteral("pnl_CustBtns"));
        pnl_NumPad->setParent(keys);
        pnl_NumPad->move(162, 2);
        pnl_NumPad->show();
        pgc_SaleMenu->setCurrentIndex(1);
    }
    button->SetGroupIndex(button->GroupIndex() == 0 ? 2001 : 0);
    if (button->GroupIndex() == 2001) {
        edt_Curr1 = edt_Tel;
        edt_Tel->setFocus();
        edt_Tel->selectAll();
    }
    return TRun::Done;
}

void TF601_Sale::edt_TelChange(QLineEdit* edit)
{
    QString text = edit->text();
    if (edit == edt_Tel)
        text = PrintPhone(text).left(16);
    else
        text = text.left(text.startsWith(u'7') ? 12 : 16);
    if (text != edit->text()) {
        const QSignalBlocker quiet(edit);
        edit->setText(text);
    }
    edit->end(false);
    if (text.isEmpty())
        return;
    pdtFindtime.restart();
    piFindCust = edit == edt_Tel ? 1 : (text.size() == 8 && text.startsWith(u'7') ? 15 : 2);
}

void TF601_Sale::edt_TelEnter(QLineEdit* edit)
{
    const QSignalBlocker quiet(edit == edt_Tel ? edt_CardNo : edt_Tel);
    (edit == edt_Tel ? edt_CardNo : edt_Tel)->clear();
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: #efeeef; }"));
    edt_Curr1 = edit;
}

// Picks the search a pause after the last change; the timer rests while the
// search runs, so a slow head office is never asked twice.
void TF601_Sale::tmr_FindCustTimer()
{
    const QElapsedTimer& changed = piFindCust == 11 ? pdtRatio : pdtFindtime;
    if (piFindCust == 0 || !changed.isValid() || changed.elapsed() <= kPause)
        return;
    tmr_FindCust->stop();
    const int kind = piFindCust;
    piFindCust = 0;
    QLineEdit* desk = F626_Member ? F626_Member->edt_Tel : nullptr;
    const QString tel = edt_Tel->text(), card = edt_CardNo->text();
    const QString deskText = desk ? desk->text().trimmed() : QString();
    bool searched = false;
    switch (kind) {
    case 1:
        searched = tel.size() > 3 && DM->FindCustomer(tel, 1);
        break;
    case 2:
        searched = card.size() > 3 && DM->FindCustomer(CardWord(card, 16), 0);
        break;
    case 3:
        searched = deskText.size() > 3 && DM->FindCustomer(deskText, 1);
        break;
    case 4:
        searched = deskText.size() > 3 && DM->FindCustomer(CardWord(deskText, 12), 0);
        break;
    case 6:   // the member desk's own edit holds the number typed
        searched = deskText.size() >= 8 && DM->FindCustomer(deskText.left(8), 3);
        break;
    case 15:
        searched = DM->FindCustomer(card.left(8), 3);
        break;
    case 11:
        DiscountTyped();
        break;
    default:
        break;
    }
    if (searched)
        ShowFoundCustomers();
    tmr_FindCust->start();
}

void TF601_Sale::ShowFoundCustomers()
{
    const std::shared_ptr<TRowSet> rows = DM->UseHeadOffice() ? DM->cds_FindCust : DM->asp_findcust;
    if (!rows) {
        ds_FindCust->Close();
        return;
    }
    FillTable(*ds_FindCust, *rows, kFoundFields);
    ds_FindCust->First();
}

QString TF601_Sale::ChosenCustomer() const
{
    return ds_FindCust && ds_FindCust->Active() && !ds_FindCust->IsEmpty()
               ? ds_FindCust->FieldByName(QStringLiteral("ABADNB")).AsString()
               : QString();
}

void TF601_Sale::tgd_FindCustMouseUp()
{
    if (DM->UseHeadOffice())
        UpdateLog(QStringLiteral("test1"));
    const QString key = ChosenCustomer();
    if (!key.isEmpty()) {
        // The bill takes the member chosen in the list, out of the search just made.
        DM->SelectCustomer(key);
        tde_CustomerInfoChange();
        v_Click_yn = QStringLiteral("Y");
    }
    UpdateLog(QStringLiteral("F601_Sale:tgd_FindCust  ") + MaskedMemberKey(key));
}
