/*
 * Lays out controls with a cursor: x_ is the column's left edge and y_ the top of the next row,
 * moved down as rows are added. Widgets are created as children of the page, which owns them, so
 * the form itself can be a short-lived local. EditBeside relies on lastRowY_, so it has to follow
 * the control it belongs to directly.
 */
#include "config/ui/ConfigForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>

namespace {
// Rows step by 32 pixels and controls are 28 high, which leaves a gap of 4.
constexpr int kRow = 32;
constexpr int kHeight = 28;
} // namespace

TCaptionLabel::TCaptionLabel(const QString& caption, int tag, QWidget* parent) : QLabel(caption, parent), Tag(tag)
{
}

void TCaptionLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Acts on release inside the label, so dragging off before letting go cancels the press.
    // OnPress may be unset.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnPress)
        OnPress(Tag);
    QLabel::mouseReleaseEvent(event);
}

TConfigForm::TConfigForm(QWidget* page, int x, int y, int labelWidth, int controlWidth)
    : page_(page), x_(x), y_(y), labelWidth_(labelWidth), controlWidth_(controlWidth)
{
}

void TConfigForm::Column(int x, int y, int labelWidth, int controlWidth)
{
    x_ = x;
    y_ = y;
    labelWidth_ = labelWidth;
    controlWidth_ = controlWidth;
}

void TConfigForm::Title(const QString& text)
{
    auto* l = new QLabel(text, page_);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setGeometry(x_, y_, labelWidth_ + controlWidth_, kHeight);
    // lastRowY_ is not moved by a title, so an EditBeside called right after one would land on the
    // previous control's row.
    y_ += kRow;
}

QLabel* TConfigForm::Caption(const QString& text)
{
    auto* l = new QLabel(text, page_);
    // y_ stays put here so that the control placed next shares the caption's row; Place moves on.
    l->setGeometry(x_, y_, labelWidth_, kHeight);
    return l;
}

void TConfigForm::Place(QWidget* control, int width)
{
    control->setGeometry(x_ + labelWidth_, y_, width, kHeight);
    // Remembered before the step: a control placed at 42 leaves 42 for EditBeside and 74 for the
    // next row.
    lastRowY_ = y_;
    y_ += kRow;
}

void TConfigForm::Line(QWidget* control, int width)
{
    control->setGeometry(x_, y_, width, kHeight);
    lastRowY_ = y_;
    y_ += kRow;
}

QCheckBox* TConfigForm::Check(const char* name, const QString& caption, int tag)
{
    auto* box = new QCheckBox(page_);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(x_, y_, 24, kHeight);
    auto* label = new TCaptionLabel(caption, tag, page_);
    label->setObjectName(QStringLiteral("lbl_") + QLatin1String(name));
    // The caption starts after the 24-pixel box and a gap of 4, and ends at the column's right
    // edge.
    label->setGeometry(x_ + 28, y_, labelWidth_ + controlWidth_ - 28, kHeight);
    // The handler is copied into the label, so changing OnCaption later does not reach captions
    // already made.
    label->OnPress = OnCaption;
    lastRowY_ = y_;
    y_ += kRow;
    return box;
}

QLineEdit* TConfigForm::Edit(const char* name, const QString& caption)
{
    Caption(caption);
    auto* e = new QLineEdit(page_);
    e->setObjectName(QLatin1String(name));
    Place(e, controlWidth_);
    return e;
}

QComboBox* TConfigForm::List(const char* name, const QString& caption, const QStringList& items)
{
    Caption(caption);
    auto* c = new QComboBox(page_);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    Place(c, controlWidth_);
    return c;
}

QLineEdit* TConfigForm::EditBeside(const char* name, int width)
{
    auto* e = new QLineEdit(page_);
    e->setObjectName(QLatin1String(name));
    // In a column at 20 with widths 110 and 130, the second edit starts at 20 + 110 + 130 + 6 =
    // 266.
    e->setGeometry(x_ + labelWidth_ + controlWidth_ + 6, lastRowY_, width, kHeight);
    return e;
}
