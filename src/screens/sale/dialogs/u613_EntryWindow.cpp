/*
 * Builds a frameless window of labelled rows and a keypad on TavroBack1 and handles the presses
 * that windows derived from it share. Each keypad key ends in TavroImgBtnMouseUp, which offers it
 * to NumPad::EditKey for the edit in edt_Curr and otherwise treats it as OK, cancel or next. An
 * event filter on the edits turns a left-button release into a change of edt_Curr, so keypad and
 * touch share that one pointer. The window closes through done() and leaves its results in the
 * edits for the derived class to read.
 */
#include "screens/sale/dialogs/u613_EntryWindow.h"

#include "controls/TavroBack.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "controls/NumPad.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpressionValidator>

namespace {

// The parent owns the label and deletes it, so callers may drop the returned pointer.
QLabel* RowLabel(QWidget* parent, const QString& text, const QRect& place)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setFont(TouchFont(12, true));
    label->setStyleSheet(QStringLiteral("color: #1f3350;"));
    return label;
}

} // namespace

TF613_EntryWindow::TF613_EntryWindow(const Labels& labels, const QString& digitPattern, QWidget* parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(610, 271);
    // The back comes first because the title, the edits and the keypad panel are all created as
    // its children.
    TavroBack1 = MakeDialogBack(this);
    lb_Title = MakeDialogTitle(TavroBack1, QStringLiteral("lb_Title"), labels.title, QRect(18, 10, 250, 32));
    TavroTrnBtn3 = MakeCloseButton(TavroBack1, QStringLiteral("TavroTrnBtn3"), 605, 562, 8);
    TavroTrnBtn3->OnClick = [this](TTouchControl* Sender) { TavroTrnBtn3Click(Sender); };

    constexpr int labelX = 14, editX = 104, editW = 170, rowH = 40, unitX = 304;
    // Rows start every 50 pixels and are 40 high, which leaves a gap of 10: row(0) is 58 and
    // row(3) is 208.
    const auto row = [](int n) { return 58 + n * 50; };
    RowLabel(TavroBack1, QStringLiteral("제 품 명  :"), QRect(labelX, row(0), 90, rowH));
    edt_ItemName = MakeEdit(QStringLiteral("edt_ItemName"), QRect(editX, row(0), 250, rowH), false);
    edt_ItemName->setAlignment(Qt::AlignCenter);
    RowLabel(TavroBack1, labels.unitLabel, QRect(labelX, row(1), 90, rowH));
    // The extra 28 is the width of the strips below, so the right edges line up: 104 + 198 and 274
    // + 28 are both 302.
    edt_Unit = MakeEdit(QStringLiteral("edt_Unit"), QRect(editX, row(1), editW + 28, rowH), false);
    edt_Unit->setText(QStringLiteral("10"));
    RowLabel(TavroBack1, labels.unitText, QRect(unitX, row(1), 60, rowH));
    RowLabel(TavroBack1, labels.unit2Label, QRect(labelX, row(2), 90, rowH));
    edt_Unit2 = MakeEdit(QStringLiteral("edt_Unit2"), QRect(editX, row(2), editW, rowH), true);
    edt_Unit2->setProperty("Tag", 2001);
    Edit4 = MakeEdit(QStringLiteral("Edit4"), QRect(editX + editW, row(2), 28, rowH), false);
    RowLabel(TavroBack1, labels.unit2Text, QRect(unitX, row(2), 60, rowH));
    RowLabel(TavroBack1, QStringLiteral("금    액"), QRect(labelX, row(3), 90, rowH));
    edt_Prc = MakeEdit(QStringLiteral("edt_Prc"), QRect(editX, row(3), editW, rowH), true);
    edt_Prc->setProperty("Tag", 2002);
    Edit6 = MakeEdit(QStringLiteral("Edit6"), QRect(editX + editW, row(3), 28, rowH), false);
    RowLabel(TavroBack1, QStringLiteral("원"), QRect(unitX, row(3), 60, rowH));
    for (QLineEdit* typed : {edt_Unit2, edt_Prc}) {
        // Derived constructors connect to textChanged only after this one has finished, so these
        // first texts reach no change handler.
        typed->setText(QStringLiteral("0"));
        typed->setValidator(new QRegularExpressionValidator(QRegularExpression(digitPattern), typed));
    }

    pnl_NumPad = new QWidget(TavroBack1);
    pnl_NumPad->setObjectName(QStringLiteral("pnl_NumPad"));
    pnl_NumPad->setGeometry(364, 52, 236, 210);
    // The panel needs its geometry before this call, because the keys are laid out in its rect().
    // The handler drops the mouse button and modifiers and keeps the sender, whose Tag tells the
    // keys apart.
    NumPad::Build(pnl_NumPad, pnl_NumPad->rect(),
                  [this](TTouchControl* Sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
                      TavroImgBtnMouseUp(Sender);
                  });
    // Assigned directly because MakeCurrent compares with edt_Curr, which holds no value before
    // this line.
    edt_Curr = edt_Prc;
}

QLineEdit* TF613_EntryWindow::MakeEdit(const QString& name, const QRect& place, bool typed)
{
    auto* edit = new QLineEdit(TavroBack1);
    edit->setObjectName(name);
    edit->setGeometry(place);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setFont(TouchFont(typed ? 16 : 13, true));
    // The typed flag decides font size, read-only state, focus and colours together, so an edit
    // either takes input fully or only displays.
    edit->setReadOnly(!typed);
    // Only a press makes an edit current, so focus and current never part.
    edit->setFocusPolicy(typed ? Qt::ClickFocus : Qt::NoFocus);
    edit->setStyleSheet(typed ? QStringLiteral("QLineEdit { color: #10243e; background: #fffdf2; border: 2px solid #2f6db5; }")
                              : QStringLiteral("QLineEdit { color: #10243e; background: #eef2f7; border: 1px solid #8a9ab0; }"));
    // The read-only edits are filtered too, since the strips Edit4 and Edit6 must answer a press
    // although they never take focus.
    edit->installEventFilter(this);
    return edit;
}

void TF613_EntryWindow::MakeCurrent(QLineEdit* edit)
{
    // A press on the edit that is already current leaves its cursor and selection alone.
    if (edt_Curr == edit)
        return;
    edt_Curr = edit;
    edit->setFocus();
    edit->selectAll();
}

// Reacts on release of the left button and then hands the event to the base class, so the edit's
// own mouse handling still runs.
bool TF613_EntryWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit == edt_Unit2 || edit == edt_Prc) {   // edt_UnitMouseUp
            MakeCurrent(edit);
            LogPress(this, edit->text());
        } else if (edit == Edit4) {
            MakeCurrent(edt_Unit2);
            // Written with UpdateLog because the name before the colon comes from Edit4LogName(),
            // which a derived window may override.
            UpdateLog(Edit4LogName() + u':' + Edit4->text());
        } else if (edit == Edit6) {
            MakeCurrent(edt_Prc);
            LogPress(this, Edit6->text());
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString TF613_EntryWindow::Edit4LogName() const
{
    // metaObject() is virtual, so this gives the class of the actual window, for example
    // TF613_TempItems.
    return QLatin1String(metaObject()->className());
}

void TF613_EntryWindow::TavroImgBtnMouseUp(TTouchControl* Sender)
{
    const int tag = Sender->Tag;
    // EditKey goes first; only a key it turns down is compared with the command tags.
    if (!NumPad::EditKey(edt_Curr, tag)) {
        if (tag == NumPad::tagOK) {
            done(mrOk);
        } else if (tag == NumPad::tagCancel) {
            done(mrCancel);
        } else if (tag == NumPad::tagNext) {
            // The two typed edits simply swap. The target always differs from the current edit, so
            // MakeCurrent's early return is not needed here.
            edt_Curr = edt_Curr == edt_Unit2 ? edt_Prc : edt_Unit2;
            edt_Curr->setFocus();
            edt_Curr->selectAll();
        }
    }
    LogPress(this, static_cast<TTouchButton*>(Sender)->Caption());
}

void TF613_EntryWindow::TavroTrnBtn3Click(TTouchControl* Sender)
{
    LogPress(this, static_cast<TTavroTrnBtn*>(Sender)->Caption());
    // Closing gives the same result as the cancel key, so a caller need not tell them apart.
    done(mrCancel);
}
