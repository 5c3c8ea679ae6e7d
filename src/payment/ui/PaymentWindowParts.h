#pragma once
// Pieces the coupon, certificate and prepayment windows share: the framed
// window, labelled fields, buttons with their Tag, the keypad (Tags 0-9
// digits, 501 OK, 502 cancel, 503 next field, 504 clear, 505 backspace) and
// the keypad's edits of the current field.
#include <QColor>
#include <QRect>
#include <QString>

#include <functional>

class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

namespace PaymentWindow {

// Frameless 1024 x 768 window with its heading.
void Frame(QDialog* window, const QString& objectName, const QString& heading);

// A caption left of a one-line edit; the edit takes the rest of place.
QLineEdit* Field(QWidget* parent, const QString& name, const QString& caption, const QRect& place,
                 int captionWidth = 150, bool readOnly = false);

QPushButton* Button(QWidget* parent, const QString& name, int tag, const QString& caption, const QRect& place,
                    const QColor& face = QColor(0x3d, 0x4b, 0x60));

// The keypad at origin: 3 x 4 digits and the five command keys; each press
// runs pressed with the key's Tag and caption.
void Keypad(QWidget* parent, const QPoint& origin, std::function<void(int tag, const QString& caption)> pressed);

// The digit and editing keys (0-9, 503, 504, 505) on edit; false for others.
bool EditKey(QLineEdit* edit, int tag);

} // namespace PaymentWindow
