/*
 * Lays out a fixed-size dialog in code and connects its buttons in the constructor, mostly to
 * small lambdas that work on the widgets, on CM or on DM. The dialog keeps no state besides its
 * widgets: texts are read at the moment of a click, so the buttons can be used in any order. The
 * drawer button goes through OpenDrawer, which reports its own failures, so the lambda that calls
 * it drops the result.
 */
#include "shell/ui/u999_TableTest.h"

#include "controls/TavroTable.h"
#include "devices/SerialDevices.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/PosDialog.h"
#include "platform/uKV_Common.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// The hex text gives seven bytes. OpenDrawer compares the count that write returns with this
// array's size, so that check follows if the length changes.
const QByteArray TF999_TableTest::kDrawerBytes = QByteArray::fromHex("0d0a1b70304050");

namespace {

const QString kFont = QStringLiteral("NanumGothic");

// The parent owns the button, so callers keep a plain pointer and don't delete it; place is in the
// parent's coordinates.
QPushButton* Button(QWidget* parent, const QString& name, const QString& caption, const QRect& place)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setFont(QFont(kFont, 12, QFont::Bold));
    return button;
}

QLineEdit* Edit(QWidget* parent, const QString& name, const QRect& place)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(place);
    edit->setFont(QFont(kFont, 12));
    return edit;
}

} // namespace

TF999_TableTest::TF999_TableTest(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F999_TableTest"));
    setWindowTitle(QStringLiteral("테스트"));
    setFixedSize(800, 560);

    ftbl1 = new TTavroTable(this);
    ftbl1->setObjectName(QStringLiteral("ftbl1"));
    ftbl1->setGeometry(20, 20, 185, 200);
    ftbl1->SetTableName(QStringLiteral("1"));
    ftbl1->SetMemoVisible(true);
    ftbl1->SetMemoTopSpace(30);
    ftbl1->SetMemoLeftSpace(2);
    ftbl1->SetMemoRightSpace(10);

    edt1 = Edit(this, QStringLiteral("edt1"), {230, 20, 330, 40});
    edt1->setText(QStringLiteral("아메리카노                 x2"));
    btn1 = Button(this, QStringLiteral("btn1"), QStringLiteral("입력"), {570, 20, 100, 40});
    btn2 = Button(this, QStringLiteral("btn2"), QStringLiteral("삭제"), {680, 20, 100, 40});
    Button1 = Button(this, QStringLiteral("Button1"), QStringLiteral("√ 체크"), {570, 70, 100, 40});
    Button2 = Button(this, QStringLiteral("Button2"), QStringLiteral("돈통열기"), {680, 70, 100, 40});

    edtMemo = new QPlainTextEdit(this);
    edtMemo->setObjectName(QStringLiteral("edtMemo"));
    edtMemo->setGeometry(230, 120, 440, 100);
    edtMemo->setPlainText(QStringLiteral("┌──────────────┐\n│ 추가 아메리카노 x2 │\n└──────────────┘"));
    Button3 = Button(this, QStringLiteral("Button3"), QStringLiteral("변경"), {680, 120, 100, 40});

    auto* cards = new QLabel(QStringLiteral("카드자료"), this);
    cards->setGeometry(20, 250, 100, 40);
    edt_card1 = Edit(this, QStringLiteral("edt_card1"), {120, 250, 250, 40});
    edt_card2 = Edit(this, QStringLiteral("edt_card2"), {380, 250, 290, 40});
    Button4 = Button(this, QStringLiteral("Button4"), QStringLiteral("변환"), {680, 250, 100, 40});
    edt_dec = Edit(this, QStringLiteral("edt_dec"), {120, 300, 550, 40});
    edt_dec->setReadOnly(true);

    Button5 = Button(this, QStringLiteral("Button5"), QString(), {20, 380, 100, 60});
    btn_flashdn = Button(this, QStringLiteral("btn_flashdn"), QStringLiteral("플래시다운로드"), {140, 380, 160, 60});
    auto* close = Button(this, QStringLiteral("btn_Close"), QStringLiteral("닫  기"), {660, 480, 120, 60});

    // Captures only this, so both connections below can hold a copy of their own.
    const auto clear = [this] { ftbl1->MemoClean(); };
    connect(btn1, &QPushButton::clicked, this, [this] { ftbl1->MemoAdd(edt1->text()); });
    connect(btn2, &QPushButton::clicked, this, clear);
    connect(Button1, &QPushButton::clicked, this, clear);
    connect(Button2, &QPushButton::clicked, this, [this] { OpenDrawer(); });
    connect(Button3, &QPushButton::clicked, this, [this] {
        // Changes every occurrence in the memo at once. setPlainText also drops the undo history,
        // so the user can't step back to the former text.
        edtMemo->setPlainText(edtMemo->toPlainText().replace(QStringLiteral("추가"), QStringLiteral("Fire")));
    });
    connect(Button4, &QPushButton::clicked, this, [this] {
        // Emptied before the join, so an earlier result can't be taken for the new one.
        edt_dec->clear();
        edt_dec->setText(CM->JoinCardNo(edt_card1->text(), edt_card2->text()));
    });
    connect(Button5, &QPushButton::clicked, this, [] { DM->localToServerDataMove(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

bool TF999_TableTest::OpenDrawer()
{
    const QString device = DevicePathOfPort(QStringLiteral("LPT1"));
    QFile port(device);
    // Append keeps the open from truncating, which WriteOnly alone would ask for. QFile buffers,
    // so a full count from write only means that the bytes were accepted; flush pushes them to the
    // device and brings out an error there. The tests stop at the first failure, and the port
    // closes when the function returns.
    if (!port.open(QIODevice::WriteOnly | QIODevice::Append) || port.write(kDrawerBytes) != kDrawerBytes.size()
        || !port.flush()) {
        // One report serves all three failures; errorString carries the reason of the step that
        // failed.
        UpdateLog(QStringLiteral("TF999_TableTest.Button2Click Error:") + device + QStringLiteral(": ")
                  + port.errorString());
        PosDialog(QStringLiteral("돈통을 열지 못했습니다. LPT1 포트를 확인해 주세요."), dtOK);
        return false;
    }
    return true;
}
