/*
 * Takes guest counts from a keypad and lets the user pick a staff member, whose code OkClick
 * passes on through global state. The constructor builds the controls, labels the choice buttons
 * from the code table and loads the staff into three parallel lists. SpreadStaffBtn then lays page
 * piSPage of those lists over six buttons. PadKey edits the count in current_, which eventFilter
 * keeps on the edit with the focus. Touching a staff button can open a login window first, and a
 * failed confirmation raises the button again.
 */
#include "screens/sale/dialogs/u621_TblCustInfo.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "receipts/ReceiptFromBill.h"
#include "receipts/ReceiptStaff.h"
#include "platform/ModalResult.h"
#include "controls/ModalSeam.h"
#include "staff/ui/u501_Login.h"

#include <QLabel>
#include <QEvent>
#include <QLineEdit>
#include <QShowEvent>

#include <exception>
#include <memory>

TF621_TblCustInfo* F621_TblCustInfo = nullptr;

namespace {

const QSize kChoiceSize(110, 48);

// A button of a group forced up: outside its group for a moment.
void Raise(TTouchButton* button)
{
    // Remembered first and restored last: if the button rejoined its group before SetDown(false),
    // it could stay down.
    const int group = button->GroupIndex();
    button->SetGroupIndex(0);
    button->SetDown(false);
    button->SetGroupIndex(group);
}

} // namespace

TF621_TblCustInfo::TF621_TblCustInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F621_TblCustInfo"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(760, 560);
    MakeDialogBack(this);
    MakeDialogTitle(this, QStringLiteral("lb_Title"), QStringLiteral("고객 정보"), {20, 12, 300, 32});
    TavroTrnBtn3 = MakeCloseButton(this, QStringLiteral("TavroTrnBtn3"), 605, 700, 10);
    TavroTrnBtn3->OnClick = [this](TTouchControl*) {
        // Logs a fixed word, unlike the cancel button, which logs its caption.
        LogPress(this, QStringLiteral("닫기"));
        done(mrCancel);
    };

    edt_Man = CountEdit(QStringLiteral("edt_Man"), QStringLiteral("남"), 20);
    edt_Woman = CountEdit(QStringLiteral("edt_Woman"), QStringLiteral("여"), 190);
    edt_People = CountEdit(QStringLiteral("edt_People"), QStringLiteral("공통"), 360);

    // Four buttons to a row: k = 5 lands in the second column and second row, at x 142 and y 184
    // for the first set.
    for (int k = 0; k < 8; ++k) {
        btn_CustType[size_t(k)] =
            ChoiceButton(QStringLiteral("btn_CustType%1").arg(k + 1), 20 + (k % 4) * 122, 130 + (k / 4) * 54);
        // Each set has its own group, so a choice in one leaves the other alone. The numbers 48
        // and 49 are also the code groups that MatchBtns reads for these buttons.
        btn_CustType[size_t(k)]->SetGroupIndex(48);
        btn_CustYear[size_t(k)] =
            ChoiceButton(QStringLiteral("btn_CustYear%1").arg(k + 1), 20 + (k % 4) * 122, 250 + (k / 4) * 54);
        btn_CustYear[size_t(k)]->SetGroupIndex(49);
    }
    for (int k = 0; k < 6; ++k) {
        btn_Staff[size_t(k)] = ChoiceButton(QStringLiteral("btn_Staff%1").arg(k + 1), 20 + (k % 3) * 122, 370 + (k / 3) * 54);
        btn_Staff[size_t(k)]->SetGroupIndex(14);
        // The click handler from ChoiceButton is removed below because btn_StaffMouseUp writes the
        // log line itself; keeping both would log a touch twice.
        TKeywordImgBtn* staff = btn_Staff[size_t(k)];
        // On release, once the button went down (or up) in its group.
        staff->OnClick = nullptr;
        staff->OnMouseUp = [this, staff](TTouchControl*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            btn_StaffMouseUp(staff);
        };
    }
    // Both arrows share this builder and differ in the step their handlers pass to StaffPage.
    auto arrow = [this](const QString& name, const QString& caption, int tag, int x) {
        auto* button = new TTavroImgBtn(this);
        button->setObjectName(name);
        const TFacePictures faces = DialogFaces(QSize(40, 102), TColor(0xF0F0F0));
        button->SetPictureOver(faces.over);
        button->SetPictureDown(faces.down);
        button->SetCaption(caption);
        button->Tag = tag;
        button->move(x, 370);
        return button;
    };
    btn_StaffPrev = arrow(QStringLiteral("btn_StaffPrev"), QStringLiteral("◀"), 453, 386);
    btn_StaffPrev->OnClick = [this](TTouchControl*) { StaffPage(btn_StaffPrev, -1); };
    btn_StaffNext = arrow(QStringLiteral("btn_StaffNext"), QStringLiteral("▶"), 454, 430);
    btn_StaffNext->OnClick = [this](TTouchControl*) { StaffPage(btn_StaffNext, 1); };

    pnl_Under = new QWidget(this);
    pnl_Under->setObjectName(QStringLiteral("pnl_Under"));
    pnl_Under->setGeometry(20, 480, 250, 60);
    btn_Sst = new TTavroImgBtn(this);
    btn_Sst->setObjectName(QStringLiteral("btn_Sst"));
    btn_Sst->SetCaption(QStringLiteral("통합결제"));
    btn_Sst->setGeometry(280, 490, 110, 50);
    btn_TblSst = new TTavroImgBtn(this);
    btn_TblSst->setObjectName(QStringLiteral("btn_TblSst"));
    btn_TblSst->SetCaption(QStringLiteral("테이블결제"));
    btn_TblSst->setGeometry(280, 430, 110, 50);

    btn_OK = new TTavroImgBtn(this);
    btn_OK->setObjectName(QStringLiteral("btn_OK"));
    const TFacePictures faces = DialogFaces(QSize(110, 50), TColor(0x8A5A2E));
    btn_OK->SetPictureOver(faces.over);
    btn_OK->SetPictureDown(faces.down);
    btn_OK->SetCaption(QStringLiteral("확인"));
    btn_OK->SetFontColor(clWhite);
    btn_OK->move(400, 490);
    btn_OK->OnClick = [this](TTouchControl*) { OkClick(); };
    // Needs the three count edits to exist already, since it installs the event filter on them.
    BuildPad();
    MatchBtns();
    // The lists must be loaded before SpreadStaffBtn, which takes captions and codes from them.
    SpreadStaffInfo();
    SpreadStaffBtn();
}

void TF621_TblCustInfo::BuildPad()
{
    // A key takes the size of its faces when it goes down: they are made at its own size.
    const auto key = [this](const QString& name, const QString& caption, int col, int row, TColor colour,
                            QSize size = QSize(68, 62)) {
        auto* button = new TTavroImgBtn(this);
        button->setObjectName(name);
        const TFacePictures faces = DialogFaces(size, colour);
        button->SetPictureOver(faces.over);
        button->SetPictureDown(faces.down);
        button->SetCaption(caption);
        button->move(530 + col * 74, 130 + row * 68);
        // PadKey recognises a key by its caption, so the texts given here and those compared there
        // must stay the same.
        button->OnClick = [this, caption](TTouchControl*) { PadKey(caption); };
        return button;
    };
    // The digits run upward from the bottom: 1 is in row 2, 5 in the middle and 7 in the top left
    // corner.
    for (int digit = 1; digit <= 9; ++digit)
        btn_Num[size_t(digit)] = key(QStringLiteral("btn_Num%1").arg(digit), QString::number(digit), (digit - 1) % 3,
                                     2 - (digit - 1) / 3, TColor(0xF0F0F0));
    btn_Clear = key(QStringLiteral("btn_Clear"), QStringLiteral("C"), 0, 3, TColor(0xD8D8D8));
    btn_Num[0] = key(QStringLiteral("btn_Num0"), QStringLiteral("0"), 1, 3, TColor(0xF0F0F0));
    btn_Back = key(QStringLiteral("btn_Back"), QStringLiteral("←"), 2, 3, TColor(0xD8D8D8));
    // Two keys of 68 and the gap of 6 between them make 142, so this key spans two columns.
    btn_Next = key(QStringLiteral("btn_Next"), QStringLiteral("다음"), 0, 4, TColor(0xD8D8D8), QSize(142, 62));
    btn_Cancel = new TTavroImgBtn(this);
    btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    const TFacePictures faces = DialogFaces(QSize(110, 50), TColor(0x7D8796));
    btn_Cancel->SetPictureOver(faces.over);
    btn_Cancel->SetPictureDown(faces.down);
    btn_Cancel->SetCaption(QStringLiteral("취소"));
    btn_Cancel->SetFontColor(clWhite);
    btn_Cancel->move(640, 490);
    btn_Cancel->OnClick = [this](TTouchControl*) {
        LogPress(this, btn_Cancel->Caption());
        done(mrCancel);
    };
    for (QLineEdit* edit : {edt_Man, edt_Woman, edt_People})
        edit->installEventFilter(this);
    current_ = edt_People;
}

// A digit replaces a lone "0" or a selected count, else it is appended.
void TF621_TblCustInfo::PadKey(const QString& key)
{
    // Falls back to the common count when no edit is current.
    QLineEdit* edit = current_ ? current_ : edt_People;
    const QList<QLineEdit*> order = {edt_Man, edt_Woman, edt_People};
    if (key == u"다음") {
        // Goes from men to women to the common count and round again. An edit missing from the
        // list would give index -1 and so lead to the first.
        current_ = order[(order.indexOf(edit) + 1) % order.size()];
        current_->setFocus();
        current_->selectAll();
    } else if (key == u"C") {
        edit->setText(QStringLiteral("0"));
        // The 0 stays selected, so the next digit replaces it.
        edit->selectAll();
    } else if (key == u"←") {
        // Deleting the last digit leaves "0" and not an empty text: "12" becomes "1", then "0".
        const QString text = edit->text().chopped(edit->text().isEmpty() ? 0 : 1);
        edit->setText(text.isEmpty() ? QStringLiteral("0") : text);
    } else if (edit->text().size() < 3 || edit->hasSelectedText()) {
        // A count holds three digits at most: a 4 after "123" is ignored, but if "123" is selected
        // it becomes "4". Setting the text drops the selection, so the digit after that is
        // appended.
        edit->setText(edit->hasSelectedText() || edit->text() == u"0" ? key : edit->text() + key);
    }
}

void TF621_TblCustInfo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the input position is reset; the counts keep their texts.
    current_ = edt_People;
    edt_People->setFocus();
    edt_People->selectAll();
}

bool TF621_TblCustInfo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            current_ = edit;
    return QDialog::eventFilter(watched, event);
}

void TF621_TblCustInfo::OkClick()
{
    LogPress(this, btn_OK->Caption());
    // Both codes are cleared first, so they stay empty when no staff button is down.
    gConfig.CurrCasher.clear();
    gs_jumu_sabun.clear();
    for (TKeywordImgBtn* staff : btn_Staff)
        if (staff->Down() && !staff->HelpKeyword.isEmpty()) {
            gConfig.CurrCasher = staff->HelpKeyword;
            gConfig.CurrCasherName = staff->Caption();
            gs_jumu_sabun = staff->HelpKeyword;
            break;
        }
    done(mrOk);
}

bool TF621_TblCustInfo::SpreadStaffInfo()
{
    // Emptied before the query, so a reload does not append to old entries, and without DM the
    // staff buttons end up hidden.
    pslName.clear();
    pslAdnb.clear();
    pslID.clear();
    try {
        if (!DM)
            return false;
        // The order by UIADNB fixes which page and button a staff member appears on.
        TRowSet staff = DM->LocalQuery(QStringLiteral("SELECT ABNAME, UIADNB, UIPUSR FROM F0050 "
                                                      "WHERE UICMCD = :A_CMCD AND UIBUUT = :A_STCD ORDER BY UIADNB"),
                                       {Param(QStringLiteral("A_CMCD"), gConfig.CompanyCode),
                                        Param(QStringLiteral("A_STCD"), gConfig.StoreCode)});
        for (staff.First(); !staff.Eof(); staff.Next()) {
            // One entry goes to each list per row, so an index found in pslAdnb also serves
            // pslName and pslID.
            pslName << staff.FieldByName(QStringLiteral("ABNAME")).AsString();
            pslAdnb << staff.FieldByName(QStringLiteral("UIADNB")).AsString();
            pslID << staff.FieldByName(QStringLiteral("UIPUSR")).AsString();
        }
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF621_TblCustInfo.SpreadStaffInfo Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool TF621_TblCustInfo::SpreadStaffBtn()
{
    for (int k = 0; k < int(btn_Staff.size()); ++k) {
        TKeywordImgBtn* button = btn_Staff[size_t(k)];
        // The position in the lists: with six buttons, k = 2 on page 1 shows entry 8.
        const int p = piSPage * int(btn_Staff.size()) + k;
        // Raised before it gets its new person, otherwise a button left down would pass the choice
        // to whoever takes its place.
        Raise(button);
        if (p < pslName.size()) {
            button->SetCaption(pslName[p]);
            button->HelpKeyword = pslAdnb[p];
            button->show();
        } else {
            button->SetCaption(QString());
            // The code is cleared as well as the button hidden, because OkClick and
            // btn_StaffMouseUp take an empty HelpKeyword to mean nobody.
            button->HelpKeyword.clear();
            button->hide();
        }
    }
    return true;
}

void TF621_TblCustInfo::PressStaff(const QString& code)
{
    // An empty or unknown code gives -1 and leaves the page and the present choice unchanged.
    const qsizetype at = code.isEmpty() ? -1 : pslAdnb.indexOf(code);
    if (at < 0)
        return;
    const int page = int(btn_Staff.size());
    // Entry 8 is on page 8 / 6 = 1, at button 8 % 6 = 2.
    piSPage = int(at / page);
    // Must run before SetDown(true), since it raises every staff button.
    SpreadStaffBtn();
    btn_Staff[size_t(at % page)]->SetDown(true);
}

void TF621_TblCustInfo::StaffPage(TTavroImgBtn* arrow, int step)
{
    const int page = int(btn_Staff.size());
    if (step < 0 && piSPage > 0) {
        --piSPage;
        // The page changes only when there is one to go to: with 12 names, page 0 may advance
        // because 6 < 12, but page 1 may not because 12 < 12 fails. The press is logged either
        // way.
        SpreadStaffBtn();
    } else if (step > 0 && page * piSPage + page < pslName.size()) {
        ++piSPage;
        SpreadStaffBtn();
    }
    LogPress(this, arrow->Caption());
}

// The orderer's name changes only once the staff member is confirmed.
void TF621_TblCustInfo::btn_StaffMouseUp(TKeywordImgBtn* button)
{
    // Without a staff code the button cannot hold a choice, so it is raised at once.
    if (button->HelpKeyword.isEmpty()) {
        Raise(button);
    } else if (!button->Down()) {
        // raised again: nobody chosen by this touch
    } else if (gConfig.CbConvert) {
        const qsizetype at = pslAdnb.indexOf(button->HelpKeyword);
        // The login id sits at the same index as the staff code; an unknown code leaves the id
        // empty.
        const QString id = at < 0 ? QString() : pslID[at];
        std::unique_ptr<TF501_Login> own;   // the program's login window, else one of our own
        TF501_Login* login = F501_Login;
        if (!login) {
            // Held by own, declared outside this block, so the window outlives ShowModal() and the
            // reading of LastLogin.
            own = std::make_unique<TF501_Login>(this);
            login = own.get();
        }
        login->edt_ID->setText(id);
        login->edt_CasherName->setText(button->Caption());
        login->piLoginMod = lmVerify;
        // The shared login window may still hold an earlier login, which must not count as
        // confirmation of this one.
        login->LastLogin.reset();
        // OK alone is not enough: a login must have been recorded, and its code must be that of
        // the touched button. Someone who logs in under another code does not confirm this choice.
        const bool confirmed = ShowModal(login) == mrOk && login->LastLogin
                               && login->LastLogin->UIADNB == button->HelpKeyword;
        if (confirmed)
            gConfig.CurrCasherName = button->Caption();
        else
            Raise(button);
    } else {
        // With CbConvert off, the touch itself is enough and no login is asked for.
        gConfig.CurrCasherName = button->Caption();
    }
    LogPress(this, button->Caption());
}

TF621_TblCustInfo::~TF621_TblCustInfo()
{
    // The global pointer is reset only by the window it points to, so another instance can be
    // destroyed without losing it.
    if (F621_TblCustInfo == this)
        F621_TblCustInfo = nullptr;
}

TKeywordImgBtn* TF621_TblCustInfo::ChoiceButton(const QString& name, int x, int y)
{
    auto* button = new TKeywordImgBtn(this);
    button->setObjectName(name);
    const TFacePictures faces = DialogFaces(kChoiceSize, TColor(0xF0F0F0));
    button->SetPictureOver(faces.over);
    button->SetPictureDown(faces.down);
    button->move(x, y);
    // The caption is read at the moment of the press, since MatchBtns fills it in after the button
    // is made. Staff buttons replace this handler.
    button->OnClick = [this, button](TTouchControl*) { LogPress(this, button->Caption()); };
    return button;
}

QLineEdit* TF621_TblCustInfo::CountEdit(const QString& name, const QString& title, int x)
{
    auto* label = new QLabel(title, this);
    label->setGeometry(x, 56, 60, 40);
    // Starts at "0", which PadKey replaces with the first digit instead of appending to it.
    auto* edit = new QLineEdit(QStringLiteral("0"), this);
    edit->setObjectName(name);
    edit->setGeometry(x + 60, 56, 90, 40);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

void TF621_TblCustInfo::RaiseChoices()
{
    const auto raise = [](TTouchButton* button) {
        const int group = button->GroupIndex();
        button->SetGroupIndex(0);   // a grouped button is forced up only outside its group
        button->SetDown(false);
        button->SetGroupIndex(group);
    };
    for (TTouchButton* b : btn_CustType)
        raise(b);
    for (TTouchButton* b : btn_CustYear)
        raise(b);
    for (TTouchButton* b : btn_Staff)
        raise(b);
}

void TF621_TblCustInfo::MatchBtns()
{
    try {
        auto fill = [&](std::array<TKeywordImgBtn*, 8>& buttons, const QString& group) {
            // Counts the buttons filled so far. The row callback advances it by reference, and the
            // loop after it goes on from there to blank the rest.
            int k = 0;
            // Every code, whatever filter another screen left on the codes
            // (the memo page keeps them to its own group).
            if (DM)
                ForEveryRow(DM->vtb_CMCD, [&](const TRecordView& row) {
                    // This return skips one row and does not end the walk. Codes of another group
                    // are passed over, and so is everything after the eighth match.
                    if (k >= 8 || row.AsString(QStringLiteral("CDGUCD")) != group)
                        return;
                    // The button keeps the code in HelpKeyword, while the caption shows only its
                    // name.
                    buttons[size_t(k)]->HelpKeyword = row.AsString(QStringLiteral("CDSSCD"));
                    buttons[size_t(k)]->SetCaption(row.AsString(QStringLiteral("CDNAME")));
                    buttons[size_t(k)]->show();
                    ++k;
                });
            // Three matching codes leave buttons 3 to 7 hidden; without DM the count is still 0
            // and all eight are hidden.
            for (; k < 8; ++k) {
                buttons[size_t(k)]->HelpKeyword.clear();
                buttons[size_t(k)]->SetCaption(QString());
                buttons[size_t(k)]->hide();
            }
        };
        fill(btn_CustType, QStringLiteral("48"));
        fill(btn_CustYear, QStringLiteral("49"));
    } catch (const std::exception& e) {
        // A failure is logged and goes no further, so the constructor can carry on with the staff
        // buttons.
        UpdateLog(QStringLiteral("TF621_TblCustInfo.MatchBtns Error:") + QString::fromUtf8(e.what()));
    }
}
