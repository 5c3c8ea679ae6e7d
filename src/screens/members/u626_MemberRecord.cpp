// The member record page: filling it from the search result, new and
// changed members, the duplicate check, the save, the input aids and the
// address search.
#include "screens/members/u626_Member.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/TextHelpers.h"
#include "screens/members/MemberInputs.h"
#include "screens/members/u635_SearchAddr.h"
#include "shell/MemberCode.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"
#include "staff/ui/u403_keyboard.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>

#include <exception>

namespace {

QString ErrorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// Splits a stored date over its three fields. SaveRecord joins them again with PrintDate.
void SetParts(const QString& stored, QLineEdit* year, QLineEdit* month, QLineEdit* day)
{
    const TDateParts parts = DateParts(stored);
    year->setText(parts.year);
    month->setText(parts.month);
    day->setText(parts.day);
}

// The stored sex shown: "M" 남자, "F" 여자, anything else neither (nobody
// chose one, so none is offered as chosen).
void ShowSex(const QString& stored, QRadioButton* man, QRadioButton* woman)
{
    for (QRadioButton* b : {man, woman}) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusiveness
        // is lifted while both are set. Otherwise a member without a stored sex would keep the
        // choice of the member shown before.
        b->setAutoExclusive(false);
        b->setChecked((b == man && stored == u"M") || (b == woman && stored == u"F"));
        b->setAutoExclusive(true);
    }
}

// The counterpart of ShowSex: with neither button checked the sex goes out empty, so a blank one
// stays blank through a save.
QString SexChosen(const QRadioButton* man, const QRadioButton* woman)
{
    return man->isChecked() ? QStringLiteral("M") : woman->isChecked() ? QStringLiteral("F") : QString();
}

} // namespace

// The text fields that are cleared and enabled together. The zip code is left out because it is
// never typed: ClearRecord empties it by itself and SetRecordEnabled keeps it disabled.
QList<QLineEdit*> TF626_Member::RecordEdits() const
{
    return {edt_CustName, edt_BarCode, edt_Card, edt_Class, edt_Address, edt_Mobile, edt_Teli,
            edt_Birth_YYYY, edt_Birth_MM, edt_Birth_DD, edt_wedding_YYYY, edt_wedding_MM, edt_wedding_DD};
}

// Empties the record fields only; the family rows have their own ClearFamily.
void TF626_Member::ClearRecord()
{
    for (QLineEdit* e : RecordEdits())
        e->clear();
    edt_ZipCode->clear();
    // Forgotten with the record, or the same code entered for the next member would be taken as
    // converted already.
    convertedBarcode_.clear();
    cp_ComboBox1->setCurrentIndex(-1);
    cp_ComboBox2->setCurrentIndex(-1);
    rb_solar->setChecked(true);
    rb_wed_solar->setChecked(true);
    ShowSex(QString(), rb_Man, rb_Woman);
}

// Opens or locks the whole page, family rows included, and forgets which family rows were changed,
// whichever way it is called.
void TF626_Member::SetRecordEnabled(bool enabled)
{
    for (QLineEdit* e : RecordEdits())
        e->setEnabled(enabled);
    edt_ZipCode->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{cp_ComboBox1, cp_ComboBox2, rb_solar, rb_lunar, rb_Man, rb_Woman,
                                                      rb_wed_solar, rb_wed_lunar})
        w->setEnabled(enabled);
    for (int row = 0; row < 6; ++row) {
        for (QWidget* w : std::initializer_list<QWidget*>{cbx_Relt[row], edt_FaName[row], cbx_FaSex[row],
                                                          dtp_FaBirth[row], cbx_Lunar[row], edt_FaPhone[row]})
            w->setEnabled(enabled);
        // StoreFamilyInfo skips a new row whose mark is not set. Clearing the marks before the
        // family is stored would therefore lose newly entered rows.
        baEdt[row] = false;
    }
    TavroImgBtn75->setVisible(enabled);
}

bool TF626_Member::EnableEdit()
{
    try {
        SetRecordEnabled(true);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF626_Member.EnableEdit Error.") + ErrorText(e));
        return false;
    }
}

bool TF626_Member::DisableEdit()
{
    try {
        SetRecordEnabled(false);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF626_Member.DisableEdit Error.") + ErrorText(e));
        return false;
    }
}

// Shows the current row of the search result. Without one it returns false and leaves the fields
// as they are, so a caller wanting a blank page must clear it first.
bool TF626_Member::FillCustInfo()
{
    try {
        if (!ds_FindCust.Active() || ds_FindCust.IsEmpty())
            return false;
        const auto f = [this](const char* name) { return ds_FindCust.FieldByName(QString::fromLatin1(name)).AsString(); };
        edt_CustName->setText(f("ABNAME"));
        edt_BarCode->setText(f("ABBAR"));
        edt_Card->setText(f("CUSTCARD"));
        edt_Class->setText(f("ABGRAD"));
        edt_ZipCode->setText(ZipShown(f("ABZIP")));
        edt_Address->setText(f("ABADDR"));
        edt_Mobile->setText(f("ABMOBI"));
        cp_ComboBox1->setCurrentIndex(CarrierIndex(f("netid")));
        cp_ComboBox2->setCurrentIndex(PhoneKindIndex(f("msgtype")));
        edt_Teli->setText(f("ABTEL1"));
        // For the birth date and the wedding date alike, only "L" selects the lunar button. A
        // blank calendar shows as solar and is stored as "S" by the next save.
        SetParts(f("ABBIDT"), edt_Birth_YYYY, edt_Birth_MM, edt_Birth_DD);
        (f("ABYMGU1") == u"L" ? rb_lunar : rb_solar)->setChecked(true);
        ShowSex(f("ABSEX"), rb_Man, rb_Woman);
        SetParts(f("ABweDT"), edt_wedding_YYYY, edt_wedding_MM, edt_wedding_DD);
        (f("ABYMGU2") == u"L" ? rb_wed_lunar : rb_wed_solar)->setChecked(true);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF626_Member.FillCustInfo Error.") + ErrorText(e));
        return false;
    }
}

// True means no edit is open any more, so the caller may go on; false means the user chose to keep
// editing. Prepayment stops on false.
bool TF626_Member::CancelEdit()
{
    if (!Editing())
        return true;
    if (PosDialog(QStringLiteral("현재 고객정보를 편집중입니다. 편집중인 내역을 취소하시겠습니까?"), dtYesNo) != mrYes)
        return false;
    InitMember();
    btn_NewCust->SetCaption(QStringLiteral("신규"));
    btn_EditCust->SetCaption(QStringLiteral("수정"));
    return true;
}

// One button with two meanings: while a record is being edited it saves, otherwise it starts a new
// member.
void TF626_Member::NewOrSave()
{
    if (Editing()) {
        SaveRecord();
        return;
    }
    // SaveRecord takes its key from the bill. With the earlier member still attached, the new
    // record would be stored under that member's key.
    if (!BillMember().isEmpty())
        DM->ClearCustomer();
    btn_NewCust->SetCaption(QStringLiteral("저장"));
    btn_EditCust->SetCaption(QStringLiteral("취소"));
    InitMember();
    EnableEdit();
    if (gConfig.CompanyCode == u"0035") {
        TavroImgBtn8->hide();
        TavroImgBtn17->hide();
        MakeNo_btn->show();
    }
    // "1" marks a number for a new member, who has no member key yet; EditOrCancel sets "2"
    // together with the key of an existing member without a barcode.
    barNo = QStringLiteral("1");
    adnbNo.clear();
    DM->UnCheckLogin();
}

// The second button's two meanings: it drops an open edit, or opens the record of the member on
// the bill.
void TF626_Member::EditOrCancel()
{
    if (Editing()) {
        if (PosDialog(QStringLiteral("편집중인 내용을 버리겠습니까?"), dtYesNo) == mrYes)
            CancelEdit();
        return;
    }
    if (BillMember().isEmpty()) {
        PosDialog(QStringLiteral("편집할 고객을 먼저 선택해주세요."), dtOK, 3000);
        DM->UnCheckLogin();
        return;
    }
    btn_NewCust->SetCaption(QStringLiteral("저장"));
    btn_EditCust->SetCaption(QStringLiteral("취소"));
    EnableEdit();
    // A barcode already given is locked for company 0035, while other companies may change it. A
    // member without one can enter it, and for 0035 also have one made.
    if (!edt_BarCode->text().isEmpty()) {
        if (gConfig.CompanyCode == u"0035")
            edt_BarCode->setEnabled(false);
    } else {
        edt_BarCode->setEnabled(true);
        if (gConfig.CompanyCode == u"0035")
            MakeNo_btn->show();
        barNo = QStringLiteral("2");
        adnbNo = BillMember();
    }
    edt_CustName->setFocus();
    // The focus, edt_Curr and the keyboard's target are set together, so that the on-screen keys
    // write into the field that has the focus. FocusNext does the same.
    edt_Curr = edt_CustName;
    if (F403_keyboard)
        F403_keyboard->CurrEdit = edt_CustName;
    DM->UnCheckLogin();
}

// Asks, checks for a duplicate, stores the member, attaches the stored record to the bill, then
// stores the family and shows everything afresh. Up to the stored member each failure returns
// false with the edit still open and the entries in place.
bool TF626_Member::SaveRecord()
{
    if (PosDialog(QStringLiteral("편집중인 내용을 저장하시겠습니까?"), dtYesNo) != mrYes)
        return false;
    // A generated barcode not sent yet is offered now; it is sent once the
    // record is stored, since the head office sends to the stored mobile.
    const bool sendBarcode = gConfig.CompanyCode == u"0035" && sendcheck == 1
        && PosDialog(QStringLiteral("고객바코드 전송을 하지 않았습니다.\r전송 하시겠습니까?"), dtYesNo) == mrYes;
    // Empty for a new member, the member's number for a changed one.
    const QString key = BillMember();
    if (DM->FindCustBar_chk(edt_BarCode->text().trimmed(), edt_Card->text().trimmed(), key)) {
        PosDialog(QStringLiteral("고객이 존재 합니다. 다시 확인 바랍니다..!"), dtOK);
        return false;
    }
    // The class sent is the one on the bill, not the text shown in edt_Class. A closed or empty
    // bill gives a blank class.
    const QString cclass = DM->vtb_MST.Active() && !DM->vtb_MST.IsEmpty()
                               ? DM->vtb_MST.FieldByName(QStringLiteral("CCLASS")).AsString()
                               : QString();
    const QString number = DM->StoreCustInfo(
        key, edt_CustName->text(), ZipStored(edt_ZipCode->text()), edt_Address->text(), edt_Teli->text(),
        edt_Mobile->text(), edt_Card->text(), SexChosen(rb_Man, rb_Woman),
        PrintDate(edt_Birth_YYYY->text(), edt_Birth_MM->text(), edt_Birth_DD->text()),
        rb_lunar->isChecked() ? QStringLiteral("L") : QStringLiteral("S"), cclass, edt_BarCode->text(),
        PrintDate(edt_wedding_YYYY->text(), edt_wedding_MM->text(), edt_wedding_DD->text()),
        rb_wed_lunar->isChecked() ? QStringLiteral("L") : QStringLiteral("S"),
        PhoneKindCode(cp_ComboBox2->currentIndex()), CarrierCode(cp_ComboBox1->currentIndex()));
    if (number.isEmpty()) {
        PosDialog(QStringLiteral("고객정보 저장간 에러가 발생했습니다. 관리자에게 문의하세요."), dtInfo, 2000);
        return false;
    }
    // StoreFamilyInfo and FillFamilyInfo take the member from the bill, which has none yet for a
    // new member. The stored number must therefore be looked up and attached before the family
    // rows are sent.
    DM->FindCustomer(number, 3);
    SyncSearchResult();
    AttachFromResult(number);
    // The member is stored by now, so a family failure is reported but does not undo or stop the
    // save.
    if (!StoreFamilyInfo())
        PosDialog(QStringLiteral("고객정보는 저장되었으나 가족정보를 저장하지 못했습니다.\r가족정보를 확인 후 다시 저장해 주세요."),
                  dtOK, 3000);
    FillFamilyInfo();
    btn_NewCust->SetCaption(QStringLiteral("신규"));
    btn_EditCust->SetCaption(QStringLiteral("수정"));
    FillCustInfo();
    // Must come after StoreFamilyInfo, since locking the page clears the marks of the changed
    // family rows.
    DisableEdit();
    MakeNo_btn->hide();
    if (edt_BarCode->text().isEmpty()) {
        TavroImgBtn8->hide();
        TavroImgBtn17->hide();
    }
    if (sendBarcode && mmsclient())
        sendcustomerNo();
    return true;
}

// Closes the on-screen keyboard before the search window opens and shows it again afterwards,
// whether an address was chosen or not. A cancelled search leaves zip code and address unchanged.
void TF626_Member::AddressSearch()
{
    if (F403_keyboard && F403_keyboard->isVisible())
        F403_keyboard->close();
    TF635_SearchAddr search(this);
    if (ShowModal(&search) == mrOk) {
        // Going through the stored form first gives the zip code the same look as one loaded by
        // FillCustInfo.
        edt_ZipCode->setText(ZipShown(ZipStored(search.edt_Zipfinder->text())));
        // Without a second part the first stands alone. Otherwise the three texts are joined as
        // they are, so any space between them has to come from the fields themselves.
        edt_Address->setText(search.edt_Address2->text().isEmpty()
                                 ? search.edt_Address1->text()
                                 : search.edt_Address1->text() + search.Edit1->text() + search.edt_Address2->text());
    }
    if (F403_keyboard)
        F403_keyboard->ShowInCorner(this);
}

void TF626_Member::FaPhoneChange(QLineEdit* edit)
{
    const QString shown = PrintPhone(edit->text());
    if (shown != edit->text()) {
        // Without the blocker setText would report a change and call this handler again. The
        // cursor is then put at the end, so typing goes on behind the formatted number.
        const QSignalBlocker quiet(edit);
        edit->setText(shown);
        edit->end(false);
    }
    // Marks the row as changed even when the text came from the program. FillFamilyRow leaves this
    // edit's signals on for the formatting and therefore resets the mark as its last step.
    for (int row = 0; row < 6; ++row)
        if (edt_FaPhone[row] == edit)
            baEdt[row] = true;
}

// A member card's scanned code becomes the member code once per entry.
void TF626_Member::BarCodeChange()
{
    const QString text = edt_BarCode->text();
    if (text.isEmpty() || text == convertedBarcode_)
        return;
    // An empty answer means there is nothing to convert, and the text stays as entered.
    const QString converted = EncryptBarcode(text, false);
    if (converted.isEmpty())
        return;
    // Remembered before setText, because the change it causes can come back here; the comparison
    // above then stops a second conversion.
    convertedBarcode_ = converted;
    edt_BarCode->setText(converted);
}

void TF626_Member::CardKeyPress()
{
    edt_Card->setText(CardFromSwipe(edt_Card->text()));
}

// Moves on in the order of entry. The last field, edt_Birth_YYYY, and any field not in the list
// stay where they are: indexOf gives 6 of 7 for the one and -1 for the other.
void TF626_Member::FocusNext(QLineEdit* from)
{
    const QList<QLineEdit*> order{edt_BarCode, edt_Card, edt_CustName, edt_Address, edt_Mobile, edt_Teli, edt_Birth_YYYY};
    const qsizetype at = order.indexOf(from);
    if (at < 0 || at + 1 >= order.size())
        return;
    QLineEdit* next = order[at + 1];
    next->setFocus();
    edt_Curr = next;
    if (F403_keyboard)
        F403_keyboard->CurrEdit = next;
}
