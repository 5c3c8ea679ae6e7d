/*
 * Builds a frameless dialog that shows text in one or two read-only panes and answers with the
 * print button pressed. The constructor lays out both panes; showEvent then narrows the window to
 * the store pane when piMode is 1, so piMode must be set before showing. A see-through widget over
 * each memo sends its events through eventFilter to Drag, which moves that memo's scroll bar. The
 * print buttons meet in PrintClick, which turns their Tag into the dialog's result.
 */
#include "screens/receipts/u615_Preview.h"

#include "controls/TavroBack.h"
#include "controls/TouchPictures.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "platform/ModalResult.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace {

// Two panes of 344 with a gap of 2 fill the root's 690: the kitchen pane starts at 346 and ends at
// 690. showEvent repeats 344 and 690 as literals, so they must change together with this.
constexpr int kPaneWidth = 344;
constexpr int kPaneHeight = 533;

QPlainTextEdit* MakeMemo(QWidget* pane, const QString& name)
{
    // Fixed pitch so that 42-column lines keep their columns; the view takes
    // no touch itself.
    auto* holder = new QWidget(pane);
    holder->setGeometry(4, 44, kPaneWidth - 8, kPaneHeight - 48);
    // Disabling the holder disables the memo inside it as well, since Qt applies the state to
    // child widgets.
    holder->setEnabled(false);
    auto* memo = new QPlainTextEdit(holder);
    memo->setObjectName(name);
    memo->setGeometry(holder->rect());
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The system's fixed font stays as the second choice for when the first family is not
    // installed.
    font.setFamilies({QStringLiteral("NanumGothicCoding"), font.family()});
    font.setPixelSize(11);
    memo->setFont(font);
    return memo;
}

QComboBox* MakeCount(QWidget* pane, const QString& name)
{
    auto* label = new QLabel(QStringLiteral("매수:"), pane);
    label->setGeometry(200, 8, 50, 28);
    auto* list = new QComboBox(pane);
    list->setObjectName(name);
    list->setGeometry(252, 6, 84, 32);
    // The entries run from 0 without gaps, so a position in the list equals the number of copies;
    // SetCount relies on this.
    list->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    return list;
}

QWidget* MakePane(QWidget* root, const QString& name, int x, const QString& heading)
{
    auto* pane = new QWidget(root);
    pane->setObjectName(name);
    pane->setGeometry(x, 0, kPaneWidth, kPaneHeight);
    auto* title = new QLabel(heading, pane);
    title->setGeometry(8, 6, 180, 32);
    title->setFont(TouchFont(12, true));
    return pane;
}

// A finger catcher laid over a view.
QWidget* MakeCatcher(QWidget* pane, const QString& name, QObject* filter)
{
    auto* catcher = new QWidget(pane);
    catcher->setObjectName(name);
    // The same rectangle as the memo's holder, so a drag can start anywhere on the text; change
    // both together.
    catcher->setGeometry(4, 44, kPaneWidth - 8, kPaneHeight - 48);
    catcher->setAttribute(Qt::WA_TranslucentBackground);
    catcher->installEventFilter(filter);
    return catcher;
}

} // namespace

TF615_Preview::TF615_Preview(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F615_Preview"));
    setWindowTitle(QStringLiteral("영수증 미리보기"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(700, 666);
    MakeDialogBack(this);

    Image1 = new QWidget(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(5, 5, 690, 60);
    // Without this a plain child widget does not paint the Window colour of its palette.
    Image1->setAutoFillBackground(true);
    QPalette strip = Image1->palette();
    strip.setColor(QPalette::Window, ToQColor(TColor(0x5C3F29)));
    Image1->setPalette(strip);
    lb_Title = MakeDialogTitle(Image1, QStringLiteral("lb_Title"), QStringLiteral("영수증 미리보기"), QRect(14, 12, 300, 36));
    lb_Title->setStyleSheet(QStringLiteral("color: white;"));
    btn_Close = MakeCloseButton(this, QStringLiteral("btn_Close"), 605, 596, 10);
    btn_Close->OnClick = [this](TTouchControl*) { done(mrCancel); };

    pnl_Root = new QWidget(this);
    pnl_Root->setObjectName(QStringLiteral("pnl_Root"));
    pnl_Root->setGeometry(5, 70, 690, kPaneHeight);
    pnl_Root->setAutoFillBackground(true);
    QPalette white = pnl_Root->palette();
    white.setColor(QPalette::Window, Qt::white);
    pnl_Root->setPalette(white);

    QWidget* store = MakePane(pnl_Root, QStringLiteral("pnl_Store"), 0, QStringLiteral("매장 출력"));
    QWidget* kitchen = MakePane(pnl_Root, QStringLiteral("pnl_Kitchen"), kPaneWidth + 2, QStringLiteral("주방 출력"));
    cbx_Count1 = MakeCount(store, QStringLiteral("cbx_Count1"));
    cbx_Count2 = MakeCount(kitchen, QStringLiteral("cbx_Count2"));
    Memo1 = MakeMemo(store, QStringLiteral("Memo1"));
    Memo2 = MakeMemo(kitchen, QStringLiteral("Memo2"));
    // The catchers are made after the memos so that they lie above them in the pane.
    Image2 = MakeCatcher(store, QStringLiteral("Image2"), this);
    Image3 = MakeCatcher(kitchen, QStringLiteral("Image3"), this);

    // PrintClick switches on the Tag, so a further button needs its own case there; otherwise its
    // press is logged and the dialog stays open.
    const auto button = [this](const QString& name, const QString& caption, int tag, int x) {
        auto* b = new TTavroImgBtn(this);
        b->setObjectName(name);
        b->Tag = tag;
        const TFacePictures faces = DialogFaces(QSize(137, 47), TColor(0x8A5A2E));
        b->SetPictureOver(faces.over);
        b->SetPictureDown(faces.down);
        b->SetCaption(caption);
        b->SetFontColor(clWhite);
        b->setFont(TouchFont(12, true));
        b->setGeometry(x, 610, 137, 47);
        b->OnClick = [this](TTouchControl* Sender) { PrintClick(Sender); };
        return b;
    };
    btn_Store = button(QStringLiteral("btn_Store"), QStringLiteral("매장 출력"), 501, 104);
    btn_Both = button(QStringLiteral("btn_Both"), QStringLiteral("동시 출력"), 503, 282);
    btn_Kitchen = button(QStringLiteral("btn_Kitchen"), QStringLiteral("주방 출력"), 502, 460);
}

void TF615_Preview::SetCount(QComboBox* list, int copies)
{
    // With five entries, 7 copies select index 4 and -1 selects index 0. The list must hold an
    // entry, or the upper bound would fall below the lower.
    list->setCurrentIndex(qBound(0, copies, list->count() - 1));
}

void TF615_Preview::showEvent(QShowEvent* event)
{
    if (piMode == 0) {
        setFixedWidth(700);
        pnl_Root->setFixedWidth(690);
        btn_Kitchen->show();
        btn_Both->show();
        btn_Close->move(596, btn_Close->y());
        Image1->setFixedWidth(690);
        Image2->raise();
        Image3->raise();
    } else if (piMode == 1) {
        // 354 is the 344 pane with 5 on either side. The kitchen pane at 346 falls outside the
        // narrowed root and is clipped, and the store button is centred at (354 - 137) / 2 = 108.
        setFixedWidth(354);
        pnl_Root->setFixedWidth(344);
        btn_Kitchen->hide();
        btn_Both->hide();
        btn_Close->move(248, btn_Close->y());
        Image1->setFixedWidth(344);
        btn_Store->move((354 - btn_Store->width()) / 2, btn_Store->y());
        Image2->raise();
    }
    // Comes after the width is settled, because centring depends on it.
    CentreOnOwner(this);
    QDialog::showEvent(event);
    raise();
    setFocus();
}

void TF615_Preview::PrintClick(TTouchControl* Sender)
{
    // The cast holds because only the buttons made by the constructor's lambda, all TTavroImgBtn,
    // are wired to this method.
    LogPress(this, static_cast<TTavroImgBtn*>(Sender)->Caption());
    switch (Sender->Tag) {
    case 501: done(mrOk); break;
    case 502: done(6); break;
    case 503: done(10); break;
    default: break;
    }
}

bool TF615_Preview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image2)
        Drag(Memo1, pDown1, pY1, event);
    else if (watched == Image3)
        Drag(Memo2, pDown2, pY2, event);
    return QDialog::eventFilter(watched, event);
}

void TF615_Preview::Drag(QPlainTextEdit* memo, bool& down, int& lastY, QEvent* event)
{
    // Other kinds of event arrive here too, so mouse may be read only under the mouse cases below.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        down = true;
        lastY = int(mouse->position().y());
        break;
    case QEvent::MouseMove: {
        if (!down)
            break;
        const int y = int(mouse->position().y());
        QScrollBar* bar = memo->verticalScrollBar();
        // Pressed at 100, a move to 93 scrolls one line and makes 93 the new base. A move to 90
        // does nothing and keeps that base, so slow moves add up: 87 is 6 away and scrolls again.
        // One move of 40 pixels still scrolls a single line.
        if (lastY - y > 5) {
            lastY = y;
            bar->setValue(bar->value() + 1);
        } else if (y - lastY > 5) {
            lastY = y;
            bar->setValue(bar->value() - 1);
        }
        break;
    }
    case QEvent::MouseButtonRelease: down = false; break;
    default: break;
    }
}
