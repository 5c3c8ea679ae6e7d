// The member desk's command column: points, grade, paying the bill, the
// coupon re-issue of the coupon page, and the member-barcode messages of
// company "0035". Giving points and coupons asks the point right (7).
#include "screens/members/u626_Member.h"

#include "config/MyConfig.h"
#include "controls/ModalSeam.h"
#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "platform/RowSet.h"
#include "records/ManualPoints.h"
#include "screens/members/MemberInputs.h"
#include "screens/members/u628_CustClass.h"
#include "screens/members/u629_ProcessPoint.h"
#include "screens/members/u630_Coupon.h"
#include "staff/ui/u403_keyboard.h"

#include <QComboBox>
#include <QLineEdit>

#include <exception>

namespace {

// Reads the exception text as UTF-8, so Korean messages from the server reach the log and
// PointRefusal intact.
QString ErrorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

// Each known command returns from inside the switch and takes care of its own log entry. The code
// after the switch is therefore reached only by an unknown tag or after an exception. The cast
// relies on the sender being a TTavroImgBtn, which holds for the seven buttons BuildCommands
// connects.
void TF626_Member::btn_Spmmc_Click(TTouchControl* Sender)
{
    auto* button = static_cast<TTavroImgBtn*>(Sender);
    try {
        switch (Sender->Tag) {
        case 1001:
            Prepayment();
            return;   // logs for itself
        case 1002:
            ManualPoints();
            return;
        case 1003:
            MemberGrade();
            return;
        case 1004:
        case 1005:
            PayBill(Sender->Tag == 1004 ? 2 : 3);
            return;
        case 1010:
        case 1011:
            SendBarcode(Sender->Tag == 1011);
            return;
        default:
            break;
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF626_Member.btn_Spmmc_Click Error:") + ErrorText(e));
        PosDialog(QStringLiteral("처리 중 오류가 발생했습니다."), dtInfo, 2000);
        // An exception skips the UnCheckLogin at the end of the command that threw, so the login
        // check is ended here instead.
        DM->UnCheckLogin();
    }
    LogPress(button->Caption());
}

// Refuses while a record is being edited, because the reload below would replace the member data
// under the open edit. Otherwise it opens the points screen, then reads the member again whatever
// the screen returned, so the digest shows the current balance.
void TF626_Member::ManualPoints()
{
    if (Editing() || btn_EditCust->Caption() == u"취소") {
        PosDialog(QStringLiteral("고객정보를 저장후 포인트를 추가해주시기 바랍니다."), dtInfo, 2000);
        return;
    }
    // Taken before the screen opens, so the reload concerns the member who was selected when the
    // button was pressed. With no member the key is empty and the reload is skipped.
    const QString key = BillMember();
    {
        TF629_ProcessPoint points(this);
        ShowModal(&points);
    }
    if (!key.isEmpty() && DM->FindCustomer(key, 3))
        DM->SelectCustomer(key);
    SpreadCustDigest();
    DM->UnCheckLogin();
    LogPress(TavroImgBtn2->Caption());
}

// Asks for right 8 before opening the grade screen. Unlike ManualPoints, it reloads the member
// only when that screen ends with mrOk; a cancelled one leaves the desk as it was.
void TF626_Member::MemberGrade()
{
    if (!DM->CheckLogin(8, gConfig.CbPoint)) {
        DM->UnCheckLogin();
        return;
    }
    const QString key = BillMember();
    TF628_CustClass grade(this);
    if (ShowModal(&grade) == mrOk && !key.isEmpty() && DM->FindCustomer(key, 3)) {
        // the desk shows the new grade at once
        DM->SelectCustomer(key);
        SpreadCustDigest();
    }
    DM->UnCheckLogin();
    LogPress(TavroImgBtn3->Caption());
}

// Hands the payment over to the caller by closing the desk. Option 2 is cash and 3 is card. For a
// card, the current row of the find grid is selected first, by its hidden ABADNB field. An empty
// bill, or an edit that CancelEdit does not end, keeps the desk open.
void TF626_Member::PayBill(int option)
{
    if (option == 3 && ds_FindCust.Active() && !ds_FindCust.IsEmpty())
        DM->SelectCustomer(ds_FindCust.FieldByName(QStringLiteral("ABADNB")).AsString());
    if (!DM->IsSaleItemData(2)) {
        PosDialog(QStringLiteral("결제할 내역이 없습니다. 메뉴를 골라주세요."), dtOK, 2000);
        return;
    }
    if (!CancelEdit())
        return;
    // Set before done, since the result 8 alone does not tell the caller which kind of payment was
    // chosen.
    piSstOption = qint16(option);
    LogPress((option == 2 ? TavroImgBtn4 : TavroImgBtn5)->Caption());
    done(8);
}

void TF626_Member::ReissueCoupon()
{
    if (BillMember().isEmpty()) {
        PosDialog(QStringLiteral("고객을 먼저 선택해주세요."), dtInfo, 2000);
        return;
    }
    if (!DM->CheckLogin(7, gConfig.CbPoint)) {
        DM->UnCheckLogin();
        return;
    }
    // The re-issue screen lies where the keyboard floats: it is put away
    // for it and comes back for the desk.
    const bool typing = F403_keyboard && F403_keyboard->isVisible();
    if (typing)
      F403_keyboard->close();
    {
        TF630_Coupon coupon(this);
        ShowModal(&coupon);
    }
    if (typing)
      F403_keyboard->ShowInCorner(this);
    DM->UnCheckLogin();
    // Loads the coupon list again so that the page includes what was just issued.
    lf_inquiry_coupon(gConfig.CompanyCode, BillMember());
}

// Gets a new barcode number from the server and puts it in the field and in the local member row.
// An empty reply changes neither, but the send state is still checked. The result is false when
// either server call fails.
bool TF626_Member::MakeBarcodeNumber()
{
    TavroImgBtn8->show();
    MakeNo_btn->hide();
    // Marks the number as newly made. sendcustomerNo uses the mark once, at the first send, and
    // clears it.
    sendcheck = 1;
    try {
        TRowSet rows = DM->ServerProc(QStringLiteral("GP_GET_NumberOfBARCode"),
                                      {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                                       Param(QStringLiteral("@A_BUUT"), gConfig.StoreCode),
                                       Param(QStringLiteral("@A_gubn"), barNo), Param(QStringLiteral("@A_adbn"), adnbNo),
                                       Param(QStringLiteral("@A_WORK"), gConfig.CnUserID),
                                       Param(QStringLiteral("@A_PGID"), QStringLiteral("F626_Member"))});
        if (!rows.IsEmpty()) {
            edt_BarCode->setText(rows.FieldByName(QStringLiteral("barcode")).AsString());
            DM->vtb_MST.Edit();
            DM->vtb_MST.FieldByName(QStringLiteral("MBR_PK")).SetAsString(rows.FieldByName(QStringLiteral("adnb")).AsString());
            DM->vtb_MST.Post();
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF626_Member.MakeBarcodeNumber Error:") + ErrorText(e));
        PosDialog(QStringLiteral("고객바코드 번호를 받지 못했습니다."), dtInfo, 2000);
        return false;
    }
    return chksendsms();
}

// Asks the server whether this barcode was sent before and shows the matching button: a ret_cnt of
// 0 gives the first-send button, any other the re-send one. ret_stat is kept for SendBarcode,
// which asks again when it is not 0. An empty reply changes nothing, and without a barcode both
// buttons are hidden.
bool TF626_Member::chksendsms()
{
    try {
        TRowSet rows = DM->ServerProc(QStringLiteral("GP_GET_CustomerBarCodeCheck"),
                                      {Param(QStringLiteral("@a_CMCD"), gConfig.CompanyCode),
                                       Param(QStringLiteral("@a_BUUT"), gConfig.StoreCode),
                                       Param(QStringLiteral("@A_adnb"), BillMember()),
                                       Param(QStringLiteral("@A_abbar"), edt_BarCode->text())});
        if (!rows.IsEmpty()) {
            const bool sent = rows.FieldByName(QStringLiteral("ret_cnt")).AsInteger() != 0;
            retStat = rows.FieldByName(QStringLiteral("ret_stat")).AsInteger();
            TavroImgBtn17->setVisible(sent);
            TavroImgBtn8->setVisible(!sent);
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF626_Member.TavroImgBtnMouseUp Error:") + ErrorText(e));
        return false;
    }
    if (edt_BarCode->text().isEmpty()) {
        TavroImgBtn8->hide();
        TavroImgBtn17->hide();
    }
    return true;
}

// The head office sends to the member's stored mobile from its own number;
// false (staff told) when it recorded nothing.
bool TF626_Member::mmsclient()
{
    // The count has to be read before the insert, because success is judged by its growth: from 2,
    // a reply of 3 is a success and a reply of 2 a refusal. No earlier row counts as 0.
    const int before = [this] {
        TRowSet rows = DM->ServerProc(QStringLiteral("GP_GET_CustomerBarCodeCheck"),
                                      {Param(QStringLiteral("@a_CMCD"), gConfig.CompanyCode),
                                       Param(QStringLiteral("@a_BUUT"), gConfig.StoreCode),
                                       Param(QStringLiteral("@A_adnb"), BillMember()),
                                       Param(QStringLiteral("@A_abbar"), edt_BarCode->text())});
        return rows.IsEmpty() ? 0 : rows.FieldByName(QStringLiteral("ret_cnt")).AsInteger();
    }();
    TRowSet rows = DM->ServerProc(QStringLiteral("GP_INSERT_MMSCLIENT_Java"),
                                  {Param(QStringLiteral("@A_cmcd"), gConfig.CompanyCode),
                                   Param(QStringLiteral("@A_buut"), gConfig.StoreCode),
                                   Param(QStringLiteral("@A_adnb"), BillMember()),
                                   Param(QStringLiteral("@A_msgtype"), PhoneKindCode(cp_ComboBox2->currentIndex())),
                                   Param(QStringLiteral("@A_tohp"), edt_Mobile->text()),
                                   Param(QStringLiteral("@A_fromhp"), QString()),
                                   Param(QStringLiteral("@A_bcnum"), edt_BarCode->text())});
    if (rows.IsEmpty() || rows.FieldByName(QStringLiteral("ret_cnt")).AsInteger() <= before) {
        PosDialog(QStringLiteral("저장된 고객 휴대폰 번호로 전송할 수 없습니다.\n고객정보를 먼저 저장해주세요."), dtOK, 2000);
        return false;
    }
    return true;
}

void TF626_Member::sendcustomerNo()
{
    if (sendcheck == 1) {
        sendcheck = 0;
        TavroImgBtn8->hide();
    }
}

// Goes through the checks first, then charges for a re-send, and only then requests the message,
// so a refused charge ends without sending. Finally chksendsms sets the buttons from the server's
// state, overriding what sendcustomerNo hid.
void TF626_Member::SendBarcode(bool again)
{
    TTavroImgBtn* button = again ? TavroImgBtn17 : TavroImgBtn8;
    const QString question = again ? QStringLiteral("고객바코드를 전송하시겠습니까?\r전송시 고객포인트가 차감됩니다")
                                   : QStringLiteral("고객바코드를 전송하시겠습니까?");
    if (PosDialog(question, dtYesNo) != mrYes) {
        LogPress(button->Caption());
        return;
    }
    // Counts characters, dashes included: ten digits with two dashes make 12 and pass, while
    // eleven digits without dashes are stopped.
    if (edt_Mobile->text().size() < 12) {
        PosDialog(QStringLiteral("핸드폰 번호를 확인해주세요."), dtOK);
        return;
    }
    if (retStat != 0
        && PosDialog(QStringLiteral("전요청건을 발송처리중입니다.\r고객바코드를 전송하시겠습니까?"), dtYesNo) != mrYes)
        return;
    if (again) {
        // A re-send costs 100 points; the head office charges its own balance
        // and refuses one below 100, so no balance goes negative.
        const int points = DM->vtb_MST.FieldByName(QStringLiteral("POINT")).AsInteger();
        // Exactly 100 is enough and leaves 0; 99 is refused here without a call to the server.
        if (points < 100) {
            PosDialog(QStringLiteral("포인트가 100점 이상일 때만 재전송할 수 있습니다."), dtOK, 2000);
            return;
        }
        try {
            DM->ServerProc(QString::fromLatin1(BarcodeReissueProcedure),
                           {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                            Param(QStringLiteral("@A_BUUT"), gConfig.StoreCode), Param(QStringLiteral("@A_DATE"), QString()),
                            Param(QStringLiteral("@A_TIBAR"), edt_BarCode->text()),
                            Param(QStringLiteral("@A_TIADNB"), BillMember()), Param(QStringLiteral("@A_TIDCRT"), -100.0),
                            Param(QStringLiteral("@A_POINTREMIND"), points - 100),
                            Param(QStringLiteral("@A_TIWORK"), QString()), Param(QStringLiteral("@A_TIPGID"), QString())});
        } catch (const std::exception& e) {
            UpdateLog(QStringLiteral("TF626_Member.SendBarcode Error:") + ErrorText(e));
            // A refusal that PointRefusal recognises is shown in its own words; an empty result
            // means some other failure and gets the general message.
            const QString refusal = PointRefusal(ErrorText(e));
            PosDialog(refusal.isEmpty() ? QStringLiteral("재전송 포인트를 차감하지 못했습니다.") : refusal, dtOK, 2000);
            return;
        }
        // Reads the member again after the charge, so the digest shows the reduced balance and a
        // further re-send is checked against it.
        if (DM->FindCustomer(BillMember(), 3))
            DM->SelectCustomer(BillMember());
        SpreadCustDigest();
    } else {
        sendcustomerNo();
    }
    mmsclient();
    chksendsms();
    LogPress(button->Caption());
}
