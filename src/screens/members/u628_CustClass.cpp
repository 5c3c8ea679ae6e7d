/*
 * Reads the bill's member and the grades through one stored procedure, lets staff pick a grade and
 * writes it back through a second one. Each showing runs the reads again. A grade's position in
 * the result ties the screen together: it is the button's index, its Tag and the index of the
 * grade's code in the hidden combo box. A press copies the caption to Edit1 and selects the code,
 * and the store step needs both.
 */
#include "screens/members/u628_CustClass.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <exception>

namespace {

const QString kFont = QStringLiteral("NanumGothic");
const QString kSearch = QStringLiteral("GP_SELECT_F0011_CustClass_Search");
const QString kUpdate = QStringLiteral("GP_INSERT_F0100_CustClassUpdate");

// Decides for reads and stores alike whether the terminal works on its own database; only the
// exact text "1" counts as local.
bool Local()
{
    return gConfig.localyn == u"1";
}

// Both sides take the same parameters, so a change to a parameter list has to suit the head office
// procedure and its "_local" twin.
TRowSet Run(const QString& procedure, const TProcParams& params)
{
    return Local() ? DM->LocalProc(procedure + QStringLiteral("_local"), params) : DM->ServerProc(procedure, params);
}

// The key is read afresh from the bill's master row at each call and not kept, so the search and
// the update both follow the row that is current at that moment.
QString Member()
{
    return DM->vtb_MST.FieldByName(QStringLiteral("MBR_PK")).AsString().trimmed();
}

} // namespace

TF628_CustClass::TF628_CustClass(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F628_CustClass"));
    setWindowTitle(QStringLiteral("고객등급"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(640, 420);
    setFont(QFont(kFont, 12));
    setStyleSheet(QStringLiteral("QDialog#F628_CustClass { background: #e9eef5; }"));
    auto* title = new QLabel(QStringLiteral("고객등급 변경"), this);
    title->setGeometry(20, 8, 400, 40);
    title->setFont(QFont(kFont, 18, QFont::Bold));
    const auto edit = [this](const char* name, const QString& caption, int y) {
        auto* l = new QLabel(caption, this);
        l->setGeometry(40, y, 100, 36);
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setGeometry(140, y, 240, 36);
        e->setEnabled(false);
        return e;
    };
    edt_Customer = edit("edt_Customer", QStringLiteral("고객명"), 60);
    edt_Level = edit("edt_Level", QStringLiteral("현재등급"), 102);
    // Two rows of five. Button n = 7 falls in column 2 of row 1, so x is 40 + 2 * 114 = 268 and y
    // is 160 + 74 = 234.
    for (int n = 0; n < 10; ++n) {
        auto* b = new TTavroImgBtn(this);
        b->setObjectName(QStringLiteral("btn_Customerlevel%1").arg(n + 1));
        b->setGeometry(40 + (n % 5) * 114, 160 + (n / 5) * 74, 106, 66);
        if (n == 0)
            b->SetCaption(QStringLiteral("버튼1"));
        b->Tag = -1;   // no grade until the grades are read
        b->OnClick = [this](TTouchControl* s) { btn_CustomerlevelClick(s); };
        Customerlevel[n] = b;
    }
    btn_Accounts = new TTavroImgBtn(this);
    btn_Accounts->setObjectName(QStringLiteral("btn_Accounts"));
    btn_Accounts->setGeometry(240, 330, 160, 66);
    btn_Accounts->SetCaption(QStringLiteral("선  택"));
    btn_Accounts->OnClick = [this](TTouchControl*) { btn_AccountsClick(); };
    btnClose = new TTavroImgBtn(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(540, 8, 90, 40);
    btnClose->SetCaption(QStringLiteral("닫 기"));
    btnClose->OnClick = [this](TTouchControl*) {
        LogPress(btnClose->Caption());
        done(mrCancel);
    };
    // The two hidden controls hold the choice between a grade press and the store step. They are
    // children of the dialog, so Qt frees them with it.
    Edit1 = new QLineEdit(this);
    Edit1->hide();
    ComboBox1 = new QComboBox(this);
    ComboBox1->hide();
}

void TF628_CustClass::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

// One procedure serves both reads: OPTION 0 returns the member with the current grade, OPTION 1
// the list of grades. An exception in either is logged and reported here and does not leave the
// method.
bool TF628_CustClass::FormShow()
{
    try {
        TProcParams params{Param(QStringLiteral("COMPCODE"), gConfig.CompanyCode),
                           Param(QStringLiteral("STORECODE"), gConfig.StoreCode), Param(QStringLiteral("Edit2"), Member()),
                           Param(QStringLiteral("OPTION"), 0)};
        TRowSet member = Run(kSearch, params);
        // Anything but exactly one row leaves the name as it was; an empty name later stops
        // btn_AccountsClick.
        if (member.RowCount() == 1) {
            edt_Customer->setText(member.FieldByName(QStringLiteral("ABNAME")).AsString());
            edt_Level->setText(member.FieldByName(QStringLiteral("CDNAME")).AsString());
        }
        // Reuses the list for the second read by changing its last entry, so OPTION has to stay
        // the last parameter.
        params.last().value = 1;
        TRowSet grades = Run(kSearch, params);
        ComboBox1->clear();
        // Grades past the tenth are dropped, as there is no button for them. With four grades,
        // buttons 0 to 3 get Tags 0 to 3 and the rest keep -1, which a press treats as no choice.
        for (int i = 0; !grades.Eof() && i < 10; grades.Next(), ++i) {
            Customerlevel[i]->SetCaption(grades.FieldByName(QStringLiteral("CDNAME")).AsString());
            Customerlevel[i]->Tag = i;
            ComboBox1->addItem(grades.FieldByName(QStringLiteral("CDSSCD")).AsString());
        }
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF628_CustClass.FormShow Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("고객 등급을 읽지 못했습니다."), dtInfo, 2000);
        return false;
    }
}

void TF628_CustClass::btn_CustomerlevelClick(TTouchControl* Sender)
{
    auto* button = static_cast<TTavroImgBtn*>(Sender);
    // The upper bound matters when a later read returned fewer grades: a button still tagged 6 has
    // no code if the combo box now holds four. Name and code are cleared together so that neither
    // is left from an earlier press.
    if (Sender->Tag < 0 || Sender->Tag >= ComboBox1->count()) {
        Edit1->clear();
        ComboBox1->setCurrentIndex(-1);
    } else {
        Edit1->setText(button->Caption());
        ComboBox1->setCurrentIndex(Sender->Tag);
    }
    LogPress(button->Caption());
}

void TF628_CustClass::btn_AccountsClick()
{
    if (edt_Customer->text().isEmpty()) {
        PosDialog(QStringLiteral("고객명이 없습니다"), dtInfo, 2000);
        return;
    }
    // Edit1 tells whether a grade was pressed. The combo box can't, since Qt selects its first
    // item by itself once it is filled.
    if (Edit1->text().isEmpty()) {
        PosDialog(QStringLiteral("등급을 선택해 주세요"), dtInfo, 2000);
        return;
    }
    if (PosDialog(QStringLiteral("고객님의 등급을 수정 하시겠습니까?"), dtYesNo) != mrYes)
        return;
    const QString grade = ComboBox1->currentText();
    try {
        TRowSet stored = Run(kUpdate, {Param(QStringLiteral("COMPCODE"), gConfig.CompanyCode),
                                       Param(QStringLiteral("STORECODE"), gConfig.StoreCode),
                                       Param(QStringLiteral("ABADNB"), Member()),
                                       Param(QStringLiteral("edt_Customer"), edt_Customer->text()),
                                       Param(QStringLiteral("ComboBox1"), grade),
                                       Param(QStringLiteral("WORK"), gConfig.CnUserID),
                                       Param(QStringLiteral("PGID"), QStringLiteral("F628_CustClass"))});
        // The procedure answers with the stored row, and the store counts as done only if its
        // grade equals the code sent. The throw lands in the handler below, so a mismatch is
        // reported like a failed call and the dialog stays open for another try.
        if (stored.IsEmpty() || stored.FieldByName(QStringLiteral("ABGRAD")).AsString() != grade)
            throw std::runtime_error("the grade was not stored");
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF628_CustClass.btn_AccountsClick Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("고객 등급을 저장하지 못했습니다."), dtInfo, 2000);
        return;
    }
    LogPress(btn_Accounts->Caption());
    done(mrOk);
}

void TF628_CustClass::LogPress(const QString& caption)
{
    UpdateLog(QStringLiteral("TF628_CustClass:") + caption);
}
