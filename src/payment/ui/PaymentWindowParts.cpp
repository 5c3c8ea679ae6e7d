/*
 * Builds the widgets the payment windows are assembled from and applies keypad presses to a line
 * edit. The builders parent what they create to the widget passed in, so Qt deletes it with that
 * widget. Keypad makes its keys through Button and hands the tag of a press to the caller's
 * callback, which can pass it on to EditKey. A false from EditKey leaves the tag, such as 501 or
 * 502, for the caller to act on.
 */
#include "payment/ui/PaymentWindowParts.h"

#include "shell/ui/u401_Dialog.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace PaymentWindow {

namespace {
const QString kFontFamily = QStringLiteral("NanumGothic");
}

void Frame(QDialog* window, const QString& objectName, const QString& heading)
{
    window->setObjectName(objectName);
    window->setWindowTitle(heading);
    window->setWindowFlag(Qt::FramelessWindowHint);
    window->setFixedSize(1024, 768);
    window->setStyleSheet(QStringLiteral("QDialog { background: #eef1f5; }"));
    auto* title = new QLabel(heading, window);
    title->setObjectName(QStringLiteral("lb_Title"));
    title->setGeometry(30, 14, 500, 44);
    title->setFont(QFont(kFontFamily, 22, QFont::Bold));
}

QLineEdit* Field(QWidget* parent, const QString& name, const QString& caption, const QRect& place, int captionWidth,
                 bool readOnly)
{
    auto* label = new QLabel(caption, parent);
    label->setGeometry(place.x(), place.y(), captionWidth, place.height());
    label->setFont(QFont(kFontFamily, 13, QFont::Bold));
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(place.x() + captionWidth, place.y(), place.width() - captionWidth, place.height());
    e->setFont(QFont(kFontFamily, 15));
    e->setReadOnly(readOnly);
    return e;
}

QPushButton* Button(QWidget* parent, const QString& name, int tag, const QString& caption, const QRect& place,
                    const QColor& face)
{
    QPushButton* b = MakeDialogButton(parent, name, tag, face);
    b->setText(caption);
    b->setGeometry(place);
    b->setFont(QFont(kFontFamily, 14, QFont::Bold));
    return b;
}

void Keypad(QWidget* parent, const QPoint& origin, std::function<void(int, const QString&)> pressed)
{
    struct TKey {
        int tag;
        const char* caption;
        int col, row;
    };
    const TKey keys[] = {{7, "7", 0, 0},   {8, "8", 1, 0},     {9, "9", 2, 0},      {505, "←", 3, 0},
                         {4, "4", 0, 1},   {5, "5", 1, 1},     {6, "6", 2, 1},      {504, "C", 3, 1},
                         {1, "1", 0, 2},   {2, "2", 1, 2},     {3, "3", 2, 2},      {503, "다음", 3, 2},
                         {0, "0", 0, 3},   {502, "취소", 1, 3}, {501, "확인", 2, 3}};
    for (const TKey& k : keys) {
        const QString caption = QString::fromUtf8(k.caption);
        // Columns are 78 apart and keys 74 wide, which leaves a gap of 4. Key 501 is 152 wide (74
        // + 4 + 74), so it starts at x 156 and ends at 308, level with the keys of column 3 above
        // it.
        const QRect place(origin.x() + k.col * 78, origin.y() + k.row * 66, k.tag == 501 ? 152 : 74, 62);
        QPushButton* b = Button(parent, QStringLiteral("btn_Key%1").arg(k.tag), k.tag, caption, place,
                                k.tag == 501 ? QColor(0x2e, 0x8b, 0x57) : QColor(0x3d, 0x4b, 0x60));
        // The lambda holds copies because k and caption are gone by the time a key is clicked.
        // With parent as context, the connection ends when parent is destroyed.
        QObject::connect(b, &QPushButton::clicked, parent, [pressed, tag = k.tag, caption] { pressed(tag, caption); });
    }
}

bool EditKey(QLineEdit* edit, int tag)
{
    // With no current field the editing keys still count as handled, so a caller does not take
    // them for commands.
    if (!edit)
        return tag <= 9 || (tag >= 503 && tag <= 505);
    if (tag >= 0 && tag <= 9) {
        QString text = edit->text();
        // A selection is replaced, but the digit goes to the end of the text and not to the
        // cursor. After 504 the selected "0" becomes "7" on key 7, not "07".
        if (edit->hasSelectedText())
            text.remove(edit->selectionStart(), edit->selectedText().size());
        edit->setText(text + QString::number(tag));
        edit->setCursorPosition(edit->text().size());
        return true;
    }
    switch (tag) {
    case 503:
        edit->setFocus();
        edit->selectAll();
        return true;
    case 504:
        edit->setText(QStringLiteral("0"));
        edit->selectAll();
        return true;
    case 505:
        // chopped() needs a count within the length of the text, hence 0 for an empty field.
        edit->setText(edit->text().chopped(edit->text().isEmpty() ? 0 : 1));
        return true;
    default:
        return false;
    }
}

} // namespace PaymentWindow
