/*
 * Binds a line edit to one field of a TVirtualTable. TFieldDataLink listens to the table and calls
 * back into the edit: a record change refills the text, a state change opens or closes it for
 * typing, and UpdateRecord asks it to write its text to the field. Keys and input-method text
 * first put the table in Edit state, leaving the edit writes the value, and Enter also posts it.
 * The link's modified flag marks text not yet written, while m_wrote marks a value written but not
 * yet posted.
 */
#include "controls/TavroDBEdit.h"

#include "controls/DataControlGuard.h"
#include "platform/Log.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <stdexcept>

namespace {

constexpr int NoLimit = 32767; // QLineEdit's own default
constexpr char16_t LastTypedChar = 0xF8F7;

// Falls back to the class name so that an error about an unnamed control still says where it came
// from.
QString controlName(const QObject* control)
{
    const QString name = control->objectName();
    return name.isEmpty() ? QLatin1String(control->metaObject()->className()) : name;
}

} // namespace

// ---- TFieldDataLink

TFieldDataLink::TFieldDataLink(QObject* control) : m_control(control) {}

void TFieldDataLink::SetDataSource(TVirtualTable* table)
{
    if (table == m_table)
        return;
    // The old table's signals are cut before the pointer changes, so it can no longer refill this
    // control.
    disconnect(m_changedLink);
    disconnect(m_scrolledLink);
    m_table = table;
    if (table) {
        m_changedLink = connect(table, &TVirtualTable::changed, this, &TFieldDataLink::tableChanged);
        m_scrolledLink = connect(table, &TVirtualTable::scrolled, this, &TFieldDataLink::recordChanged);
    }
    tableChanged();
    // Checked last: when this throws, the new table is already linked and shown.
    requireField();
}

void TFieldDataLink::SetFieldName(const QString& name)
{
    if (name == m_fieldName)
        return;
    m_fieldName = name;
    recordChanged();
    requireField();
}

void TFieldDataLink::requireField() const
{
    // An inactive table passes, since its fields cannot be checked yet; tableChanged looks again
    // on activation and logs a missing field instead of throwing, because it runs from the table's
    // signal.
    if (Active() && !m_fieldName.isEmpty() && !m_table->HasField(m_fieldName))
        throw std::invalid_argument(
            QStringLiteral("%1: Field '%2' not found").arg(controlName(m_control), m_fieldName).toStdString());
}

std::optional<TField> TFieldDataLink::Field() const
{
    if (!Active() || m_fieldName.isEmpty() || !m_table->HasField(m_fieldName))
        return std::nullopt;
    return m_table->FieldByName(m_fieldName);
}

void TFieldDataLink::SetReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    // Refills the control from the field, so typed text that was not yet written is dropped.
    recordChanged();
}

bool TFieldDataLink::CanModify() const
{
    const std::optional<TField> field = Field();
    return !m_readOnly && field && !field->IsCalculated();
}

bool TFieldDataLink::Editing() const
{
    if (!Active())
        return false;
    const TVirtualTable::TState state = m_table->State();
    return state == TVirtualTable::TState::Edit || state == TVirtualTable::TState::Insert;
}

bool TFieldDataLink::Edit()
{
    if (CanModify() && !Editing())
        m_table->Edit();
    // Reports the new state at once. If the table's own signal has already done so, this does
    // nothing, because checkEditing acts only on a change.
    checkEditing();
    return Editing();
}

void TFieldDataLink::Modified()
{
    m_modified = true;
}

void TFieldDataLink::Reset()
{
    recordChanged();
}

void TFieldDataLink::UpdateRecord()
{
    if (m_modified && Field() && OnUpdateData) {
        // Text set by code can be pending while the table is only browsing, so the record may
        // still have to enter Edit state here.
        if (!Editing())
            Edit();
        if (Editing())
            OnUpdateData();
    }
    // Reached only when the handler did not throw; after a failed conversion the flag stays up and
    // the text is still pending for the next try.
    m_modified = false;
}

void TFieldDataLink::tableChanged()
{
    const bool active = Active();
    if (active != m_active) {
        m_active = active;
        if (OnActiveChange)
            OnActiveChange();
        if (active && !m_fieldName.isEmpty() && !m_table->HasField(m_fieldName))
            UpdateLog(QStringLiteral("TFieldDataLink.ActiveChanged Error:%1: Field '%2' not found")
                          .arg(controlName(m_control), m_fieldName));
    }
    recordChanged();
}

void TFieldDataLink::recordChanged()
{
    checkEditing();
    if (OnDataChange)
        OnDataChange();
    // Must come after OnDataChange: filling the edit emits textChanged, which calls Modified(),
    // and a value just loaded would otherwise count as typed.
    m_modified = false;
}

void TFieldDataLink::checkEditing()
{
    const bool editing = Editing();
    if (editing == m_editing)
        return;
    m_editing = editing;
    if (OnEditingChange)
        OnEditingChange();
}

// ---- TTavroDBEdit

TTavroDBEdit::TTavroDBEdit(QWidget* parent) : QLineEdit(parent), m_link(this)
{
    QLineEdit::setReadOnly(true);
    SetColor(m_color);
    SetFontColor(m_fontColor);
    m_link.OnDataChange = [this] { dataChange(); };
    m_link.OnEditingChange = [this] { editingChange(); };
    m_link.OnUpdateData = [this] { updateData(); };
    m_link.OnActiveChange = [this] { activeChange(); };
    // textChanged also fires for setText, so a text set by code is pending just like a typed one.
    connect(this, &QLineEdit::textChanged, this, [this] {
        m_link.Modified();
        raise(OnChange, "OnChange");
    });
}

void TTavroDBEdit::SetDataSource(TVirtualTable* table)
{
    m_link.SetDataSource(table);
}

void TTavroDBEdit::SetDataField(const QString& name)
{
    // Runs while the old field is still bound, since it compares the limit with that field's size.
    // Going from a size 20 field to a size 8 one, the 20 is cleared here and dataChange then takes
    // the 8.
    resetMaxLength();
    m_link.SetFieldName(name);
}

void TTavroDBEdit::SetReadOnly(bool readOnly)
{
    m_link.SetReadOnly(readOnly);
    updateReadOnly();
}

void TTavroDBEdit::SetMaxLength(int length)
{
    // Zero, or a negative length, means no limit of its own; dataChange may then adopt the size of
    // a String field.
    m_maxLength = std::max(length, 0);
    QLineEdit::setMaxLength(m_maxLength > 0 ? m_maxLength : NoLimit);
}

void TTavroDBEdit::SetColor(TColor c)
{
    m_color = c;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ToQColor(c));
    setPalette(pal);
}

void TTavroDBEdit::SetFontColor(TColor c)
{
    m_fontColor = c;
    QPalette pal = palette();
    // The disabled group keeps its grey: the plain edit greys a disabled text.
    pal.setColor(QPalette::Active, QPalette::Text, ToQColor(c));
    pal.setColor(QPalette::Inactive, QPalette::Text, ToQColor(c));
    setPalette(pal);
}

void TTavroDBEdit::SetBorderStyle(TBorderStyle style)
{
    setFrame(style == TTCustomGrid::bsSingle);
}

void TTavroDBEdit::SetPasswordChar(QChar c)
{
    m_passwordChar = c;
    setEchoMode(c.isNull() ? QLineEdit::Normal : QLineEdit::Password);
    update();
}

// ---- The link's handlers

void TTavroDBEdit::dataChange()
{
    const std::optional<TField> field = m_link.Field();
    if (!field) {
        m_alignment = taLeftJustify;
        setText(QString());
        return;
    }
    const TAlignment alignment = FieldPresentation::Alignment(field->DataType());
    if (alignment != m_alignment) {
        setText(QString());
        m_alignment = alignment;
    }
    // Only an unset limit is taken from the field, and before the text is filled in.
    if (field->DataType() == TFieldType::String && m_maxLength == 0)
        SetMaxLength(field->Size());
    if (m_focused && m_link.CanModify()) {
        setText(FieldPresentation::EditText(*field));
    } else {
        setText(FieldPresentation::DisplayText(*field));
        // setText clears QLineEdit's own modified mark, so it is set again while the link's flag
        // is up; recordChanged lowers that flag only after this method returns.
        if (m_link.Editing() && m_link.IsModified())
            setModified(true);
    }
}

void TTavroDBEdit::editingChange()
{
    // Once the record has left Edit or Insert state, no written value is waiting for a post.
    if (!m_link.Editing())
        m_wrote = false;
    updateReadOnly();
}

void TTavroDBEdit::updateData()
{
    std::optional<TField> field = m_link.Field();
    // The field needs no test, because UpdateRecord calls this only when Field() has a value. If
    // the text cannot be converted this throws, and m_wrote stays as it was.
    FieldPresentation::SetText(*field, text());
    m_wrote = true;
}

void TTavroDBEdit::activeChange()
{
    resetMaxLength();
}

void TTavroDBEdit::resetMaxLength()
{
    if (m_maxLength == 0 || !m_link.Active())
        return;
    const std::optional<TField> field = m_link.Field();
    // A limit equal to the field's size is treated as taken from the field; a different one is
    // kept as set by the caller.
    if (field && field->DataType() == TFieldType::String && field->Size() == m_maxLength)
        SetMaxLength(0);
}

void TTavroDBEdit::updateReadOnly()
{
    // A focused edit on a modifiable field is open before the table is in Edit state, so that the
    // first key can get in and start the edit.
    QLineEdit::setReadOnly(!(m_link.Editing() || (m_focused && m_link.CanModify())));
}

void TTavroDBEdit::setFocused(bool focused)
{
    // After a popup or another window had the keys, m_focused is still true; returning here keeps
    // the Reset below from overwriting half-typed text.
    if (focused == m_focused)
        return;
    m_focused = focused;
    if (m_alignment != taLeftJustify)
        update();
    m_link.Reset();
}

// ---- Keys

bool TTavroDBEdit::acceptsText(const QString& text) const
{
    const std::optional<TField> field = m_link.Field();
    if (!field)
        return true;
    // One bad character refuses the whole text, so "12a" adds nothing to an Integer field. Control
    // characters are let through.
    for (const QChar ch : text)
        if (ch.unicode() >= 32 && !FieldPresentation::IsValidChar(field->DataType(), ch))
            return false;
    return true;
}

bool TTavroDBEdit::postValue()
{
    const bool ok = RunDataOperation(this, "Post", [this] {
        // Read before UpdateRecord, which clears the modified flag. m_wrote covers a value written
        // when focus left earlier: Enter on return still posts it, while Enter with nothing
        // pending posts nothing.
        const bool pending = m_link.IsModified() || m_wrote;
        m_link.UpdateRecord();
        if (pending && m_link.Editing())
            m_link.DataSource()->Post();
    });
    if (!ok)
        selectAll();
    return ok;
}

void TTavroDBEdit::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (OnKeyDown) {
        RunHandler(this, "OnKeyDown", [&] { OnKeyDown(this, key, mods); });
        // A handler swallows the key by setting it to 0.
        if (key == 0)
            return;
    }
    const auto edit = [this] { RunDataOperation(this, "Edit", [this] { m_link.Edit(); }); };
    // Plain Delete yields no character below and leaves at the ch.isNull() return, so the record
    // has to enter Edit state here.
    if (key == Qt::Key_Delete || (key == Qt::Key_Insert && (mods & Qt::ShiftModifier)))
        edit();

    // The character the key types, as the classic key-press event sees it.
    QString text = event->text();
    QChar ch;
    if (event->matches(QKeySequence::Paste))
        ch = QChar(22);
    else if (event->matches(QKeySequence::Cut))
        ch = QChar(24);
    else if (event->matches(QKeySequence::Undo))
        ch = QChar(26);
    else if (key == Qt::Key_Backspace)
        ch = QChar(8);
    else if (key == Qt::Key_Escape)
        ch = QChar(27);
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        ch = QChar(13);
    else if (!text.isEmpty() && text.at(0).isPrint())
        ch = text.at(0);
    // Arrows, function keys and the like go straight to the edit, without OnKeyPress and without
    // starting an edit.
    if (ch.isNull()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (OnKeyPress) {
        const QChar before = ch;
        RunHandler(this, "OnKeyPress", [&] { OnKeyPress(this, ch); });
        if (ch.isNull())
            return;
        // A replaced character becomes the text to insert, and it is still checked against the
        // field type below.
        if (ch != before && ch.unicode() >= 32)
            text = QString(ch);
    }
    const char16_t code = ch.unicode();
    if (code >= 32 && !acceptsText(text)) {
        QApplication::beep();
        return;
    }
    if (code == 8 || code == 22 || code == 24 || code == 26 || (code >= 32 && code <= LastTypedChar)) {
        edit();
    } else if (code == 27) {
        // Escape refills the edit from the field and drops the pending text; it does not cancel
        // the table's edit.
        m_link.Reset();
        selectAll();
        return;
    } else if (code == 13) {
        // Enter is not handed to QLineEdit, so returnPressed is not emitted.
        postValue();
        return;
    }
    if (code >= 32 && text != event->text()) {
        // The original event still carries the character as typed. If a handler turned "a" into
        // "A", only a new event makes QLineEdit insert the "A".
        QKeyEvent changed(event->type(), 0, mods, text);
        QLineEdit::keyPressEvent(&changed);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TTavroDBEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // The text still being composed is checked too, so Hangul in a number field is refused at its
    // first stroke. An empty event passes, which lets QLineEdit end a composition.
    const QString typed = event->commitString() + event->preeditString();
    if (!typed.isEmpty()) {
        if (!acceptsText(typed)) {
            QApplication::beep();
            return;
        }
        RunDataOperation(this, "Edit", [this] { m_link.Edit(); });
    }
    QLineEdit::inputMethodEvent(event);
}

// ---- Focus

void TTavroDBEdit::focusInEvent(QFocusEvent* event)
{
    // Noted before setFocused changes it; coming back from a popup or another window raises no
    // OnEnter.
    const bool entering = !m_focused;
    setFocused(true);
    updateReadOnly();
    QLineEdit::focusInEvent(event);
    if (entering)
        raise(OnEnter, "OnEnter");
}

void TTavroDBEdit::focusOutEvent(QFocusEvent* event)
{
    // Another window taking the keys is no exit from the edit.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    // Leaving writes the value into the record but does not post it.
    const bool ok = RunDataOperation(this, "UpdateRecord", [this] { m_link.UpdateRecord(); });
    QLineEdit::focusOutEvent(event);
    // On failure m_focused stays true, so the rejected text is not refilled, OnExit is not raised
    // and regaining the focus does not count as entering.
    if (!ok) {
        selectAll();
        setFocus(Qt::OtherFocusReason);
        return;
    }
    setFocused(false);
    updateReadOnly();
    raise(OnExit, "OnExit");
}

// ---- Painting

void TTavroDBEdit::paintEvent(QPaintEvent* event)
{
    // QLineEdit paints left-aligned text and any focused edit, cursor included; only an unfocused
    // edit with other alignment is drawn by hand below.
    if (m_alignment == taLeftJustify || m_focused) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    if (hasFrame())
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
    else
        p.fillRect(rect(), ToQColor(m_color));
    const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this) - textMargins();
    QString shown = text();
    // Drawing by hand bypasses the echo mode, so the characters are masked here.
    if (!m_passwordChar.isNull())
        shown.fill(m_passwordChar);
    const QFontMetrics fm(font());
    const int width = fm.horizontalAdvance(shown);
    constexpr int margin = 2; // the plain edit's own inset
    // With the area at left 4 and 100 wide, a 40 pixel text starts at 4 + 100 - 40 - 2 - 1 = 61.
    const int x = m_alignment == taRightJustify ? area.left() + area.width() - width - margin - 1
                                                : area.left() + (area.width() - width) / 2;
    const int y = area.top() + (area.height() - fm.height()) / 2 + fm.ascent();
    p.setClipRect(area);
    p.setFont(font());
    p.setPen(ToQColor(m_fontColor));
    p.drawText(x, y, shown);
}

// ---- Mouse

void TTavroDBEdit::raise(const TNotifyEvent& event, const char* name)
{
    if (event)
        RunHandler(this, name, [&] { event(this); });
}

void TTavroDBEdit::raiseMouse(const TMouseEvent& event, const char* name, QMouseEvent* mouse)
{
    if (!event)
        return;
    const QPoint pos = mouse->position().toPoint();
    RunHandler(this, name, [&] { event(this, mouse->button(), mouse->modifiers(), pos.x(), pos.y()); });
}

void TTavroDBEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    raiseMouse(OnMouseDown, "OnMouseDown", event);
}

void TTavroDBEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    // A release outside the edit is no click; OnClick comes before OnMouseUp.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        raise(OnClick, "OnClick");
    raiseMouse(OnMouseUp, "OnMouseUp", event);
}

void TTavroDBEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    raise(OnDblClick, "OnDblClick");
}
