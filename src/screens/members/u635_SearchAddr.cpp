#include "screens/members/u635_SearchAddr.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "screens/backoffice/BackOfficeTables.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "staff/ui/u403_keyboard.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

#include <exception>

namespace {

const QString kFont = QStringLiteral("NanumGothic");
const QString kPostCode = QStringLiteral("우편번호");

} // namespace

TF635_SearchAddr::TF635_SearchAddr(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F635_SearchAddr"));
    setWindowTitle(QStringLiteral("주소 검색"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(1024, 768);
    setFont(QFont(kFont, 11));
    setStyleSheet(QStringLiteral("QDialog#F635_SearchAddr { background: #e9eef5; }"));
    auto* title = new QLabel(QStringLiteral("주소검색"), this);
    title->setGeometry(70, 10, 300, 44);
    title->setFont(QFont(kFont, 20, QFont::Bold));
    auto* hint = new QLabel(QStringLiteral("동/읍/면,기관,학교등의 이름을 입력하세요."), this);
    hint->setGeometry(70, 58, 600, 30);
    edt_Addresssearch = Edit("edt_Addresssearch", 1001, {70, 90, 560, 44});
    btn_Addrsearch = Button("btn_Addrsearch", QStringLiteral("검 색"), 0, {640, 90, 120, 44});
    btn_Addrsearch->OnClick = [this](TTouchControl*) {
        Search();
        LogPress(btn_Addrsearch->Caption());
    };

    grid_Addresslist = new TTavroGrid(this);
    grid_Addresslist->setObjectName(QStringLiteral("grid_Addresslist"));
    grid_Addresslist->setGeometry(70, 142, 510, 200);
    grid_Addresslist->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                                 | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection);
    grid_Addresslist->SetReadOnly(true);
    grid_Addresslist->Columns().Add(kPostCode, kPostCode, 95);
    grid_Addresslist->Columns().Add(QStringLiteral("ZPADDR"), QStringLiteral("주소"), 409);
    grid_Addresslist->SetDataSource(&cds_F0001_s);
    grid_Addresslist->OnMouseUp = [this](TTCustomDBGrid*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        grid_AddresslistMouseUp();
    };
    btn_Up = Button("btn_Up", QStringLiteral("▲"), 706, {586, 142, 60, 96});
    btn_BjStock1Down = Button("btn_BjStock1Down", QStringLiteral("▼"), 707, {586, 246, 60, 96});
    for (TTavroImgBtn* b : {btn_Up, btn_BjStock1Down})
        b->OnClick = [this](TTouchControl* s) { Scroll(s); };

    auto* zip = new QLabel(QStringLiteral("우편 번호"), this);
    zip->setGeometry(660, 142, 90, 36);
    edt_Zipfinder = Edit("edt_Zipfinder", 0, {750, 142, 200, 36});
    edt_Zipfinder->setEnabled(false);
    edt_Address1 = Edit("edt_Address1", 1002, {660, 186, 290, 36});
    auto* rest = new QLabel(QStringLiteral("나머지 주소를 입력 하세요."), this);
    rest->setGeometry(660, 226, 290, 30);
    edt_Address2 = Edit("edt_Address2", 1003, {660, 258, 290, 36});
    Edit1 = Edit("Edit1", 0, {0, 0, 10, 10});
    Edit1->setText(QStringLiteral(" "));
    Edit1->hide();
    BTN_OK = Button("BTN_OK", QStringLiteral("적용"), 1002, {660, 302, 140, 44});
    BTN_OK->OnClick = [this](TTouchControl*) {
        LogPress(BTN_OK->Caption());
        done(mrOk);
    };
    btnClose = Button("btnClose", QStringLiteral("닫 기"), 0, {810, 302, 140, 44});
    btnClose->OnClick = [this](TTouchControl*) {
        LogPress(btnClose->Caption());
        done(mrCancel);
    };
}

QLineEdit* TF635_SearchAddr::Edit(const char* name, int tag, const QRect& place)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(place);
    e->setFont(QFont(kFont, 13));
    e->setProperty("Tag", tag);
    e->installEventFilter(this);
    return e;
}

TTavroImgBtn* TF635_SearchAddr::Button(const char* name, const QString& caption, int tag, const QRect& place)
{
    auto* b = new TTavroImgBtn(this);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(place);
    b->SetCaption(caption);
    b->Tag = tag;
    return b;
}

void TF635_SearchAddr::LogPress(const QString& caption)
{
    UpdateLog(QStringLiteral("TF635_SearchAddr:") + caption);
}

void TF635_SearchAddr::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    edt_Addresssearch->setFocus();
    if (F403_keyboard) {
        F403_keyboard->CurrEdit = edt_Addresssearch;
        F403_keyboard->move(70, 353);
        F403_keyboard->pCurrForm = this;
        F403_keyboard->show();
    }
}

void TF635_SearchAddr::done(int result)
{
    if (F403_keyboard && F403_keyboard->isVisible())
        F403_keyboard->close();
    QDialog::done(result);
}

// The address book lives at the head office only.
void TF635_SearchAddr::Search()
{
    cds_F0001_s.Close();
    const QString word = edt_Addresssearch->text().trimmed();
    if (word.isEmpty()) {
        PosDialog(QStringLiteral("검색명을 넣어주세요"), dtInfo, 2000);
        return;
    }
    try {
        FillTable(cds_F0001_s,
                  DM->ServerProc(QStringLiteral("GP_SELECT_F0001_SearchAddr_Search"),
                                 {Param(QStringLiteral("edt_Addresssearch"), word)}),
                  {kPostCode, QStringLiteral("ZPADDR")});
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF635_SearchAddr.btn_AddrsearchClick Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("주소를 검색하지 못했습니다. 본사 연결을 확인해 주세요."), dtOK, 2000);
    }
}

void TF635_SearchAddr::grid_AddresslistMouseUp()
{
    if (!cds_F0001_s.Active() || cds_F0001_s.IsEmpty())
        return;
    edt_Zipfinder->setText(cds_F0001_s.FieldByName(kPostCode).AsString());
    edt_Address1->setText(cds_F0001_s.FieldByName(QStringLiteral("ZPADDR")).AsString());
    LogPress(QString());
}

void TF635_SearchAddr::Scroll(TTouchControl* Sender)
{
    grid_Addresslist->setFocus();
    if (cds_F0001_s.Active())
        MoveBy(cds_F0001_s, Sender->Tag == 706 ? -10 : 10);
    LogPress(static_cast<TTavroImgBtn*>(Sender)->Caption());
}

bool TF635_SearchAddr::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::MouseButtonRelease && F403_keyboard)
        F403_keyboard->CurrEdit = edit;
    if (edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            edit->clear();
            return true;
        }
        if (key == Qt::Key_F24) {
            QLineEdit* next = edit == edt_Addresssearch ? edt_Address1
                              : edit == edt_Address1    ? edt_Address2
                                                        : edt_Addresssearch;
            next->setFocus();
            if (F403_keyboard)
                F403_keyboard->CurrEdit = next;
            return true;
        }
        if (edit == edt_Addresssearch && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            Search();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
