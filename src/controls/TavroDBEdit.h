#pragma once
// TTavroDBEdit: a one-line edit bound to one field of the current row of a
// TVirtualTable, with its field link TFieldDataLink.
//
// Showing. The edit shows the field's display text (money as whole won with
// separators); while it has the focus and the field can be changed, the
// field's edit text. It follows every move of the table's cursor and every
// change of its rows. Numbers are right-aligned: while the edit has no focus
// it paints such a value itself, in its own FontColor also when disabled
// (a red amount stays red); left-aligned values and the focused edit are
// painted by the plain edit (greyed when disabled).
//
// Editing. The edit is read-only except while its field may be changed:
// from the moment it gets the focus (Hangul composition can then begin at
// once) or while the table is in Edit or Insert. Typing a character the
// field accepts (digits and signs for numbers), Backspace, Delete, paste and
// cut put the table into Edit; a character the field refuses beeps and is
// dropped (for a number field also a Hangul syllable). Escape shows the
// stored value again and selects it. Leaving the edit writes a changed text
// into the field (the table stays in Edit); Enter writes it and posts the
// table's pending edit when this edit changed the field. A write or post that fails (a text that is no number,
// a refusing BeforePost) is logged and shown, the text is selected and the
// focus stays.
//
// Binding. SetDataSource and SetDataField throw std::invalid_argument
// ("<edit's name>: Field 'X' not found") when the open table lacks the field;
// the binding is kept. A table opened later without it is logged as
// "TFieldDataLink.ActiveChanged Error:" and the edit stays empty.
//
// MaxLength 0 means no limit; bound to a String field it takes the field's
// size, and goes back to 0 when the binding changes and it still equals the
// old field's size.
//
// Handlers of the screens (On... members) run guarded: an exception they let
// out is logged as "TTavroDBEdit.<event> Error:" and goes no further.
#include "controls/FieldPresentation.h"
#include "controls/TavroGrids.h"
#include "platform/VirtualTable.h"

#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <optional>

// Links a control to one field of a table: which field, whether it may be
// changed, the table's edit state, and the control's modified flag.
class TFieldDataLink : public QObject {
    Q_OBJECT
public:
    // control names the link in its errors.
    explicit TFieldDataLink(QObject* control);

    TVirtualTable* DataSource() const { return m_table.data(); }
    // Both setters throw std::invalid_argument, after storing the new value,
    // when the table is open and lacks the field.
    void SetDataSource(TVirtualTable* table);
    QString FieldName() const { return m_fieldName; }
    void SetFieldName(const QString& name);
    std::optional<TField> Field() const;
    bool Active() const { return m_table && m_table->Active(); }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    bool CanModify() const;
    bool Editing() const;
    bool IsModified() const { return m_modified; }

    // Puts the table into Edit when the field may be changed (table errors
    // propagate); true when the table is now editing.
    bool Edit();
    // The control's text changed.
    void Modified();
    // Shows the stored value again and forgets the modification.
    void Reset();
    // Writes a modified text through OnUpdateData (the table is put into Edit
    // first when needed); errors of the write propagate.
    void UpdateRecord();

    std::function<void()> OnDataChange;
    std::function<void()> OnEditingChange;
    std::function<void()> OnUpdateData;
    std::function<void()> OnActiveChange;

private:
    void tableChanged();
    void recordChanged();
    void checkEditing();
    void requireField() const;

    QObject* m_control;
    QPointer<TVirtualTable> m_table;
    QMetaObject::Connection m_changedLink;
    QMetaObject::Connection m_scrolledLink;
    QString m_fieldName;
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_active = false;
    bool m_editing = false;
};

class TTavroDBEdit : public QLineEdit {
    Q_OBJECT
public:
    using TBorderStyle = TTCustomGrid::TBorderStyle;
    using TNotifyEvent = std::function<void(TTavroDBEdit* Sender)>;
    using TKeyEvent = std::function<void(TTavroDBEdit* Sender, int& Key, Qt::KeyboardModifiers Shift)>;
    using TKeyPressEvent = std::function<void(TTavroDBEdit* Sender, QChar& Key)>;
    using TMouseEvent = std::function<void(TTavroDBEdit* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                           int X, int Y)>;

    explicit TTavroDBEdit(QWidget* parent = nullptr);

    TVirtualTable* DataSource() const { return m_link.DataSource(); }
    void SetDataSource(TVirtualTable* table);
    QString DataField() const { return m_link.FieldName(); }
    void SetDataField(const QString& name);
    bool ReadOnly() const { return m_link.ReadOnly(); }
    void SetReadOnly(bool readOnly);
    std::optional<TField> Field() const { return m_link.Field(); }

    // The bound field's alignment; left without a field.
    TAlignment Alignment() const { return m_alignment; }
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int length);
    TColor Color() const { return m_color; }
    void SetColor(TColor c);
    TColor FontColor() const { return m_fontColor; }
    void SetFontColor(TColor c);
    TBorderStyle BorderStyle() const { return hasFrame() ? TTCustomGrid::bsSingle : TTCustomGrid::bsNone; }
    void SetBorderStyle(TBorderStyle style);
    // Shown instead of every character when not null.
    QChar PasswordChar() const { return m_passwordChar; }
    void SetPasswordChar(QChar c);

    TNotifyEvent OnChange;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void dataChange();
    void editingChange();
    void updateData();
    void activeChange();
    void resetMaxLength();
    void setFocused(bool focused);
    void updateReadOnly();
    bool acceptsText(const QString& text) const;
    // Writes a changed text and posts the pending edit; false when it failed.
    bool postValue();
    void raise(const TNotifyEvent& event, const char* name);
    void raiseMouse(const TMouseEvent& event, const char* name, QMouseEvent* mouse);

    TFieldDataLink m_link;
    TAlignment m_alignment = taLeftJustify;
    bool m_focused = false;
    bool m_wrote = false; // this edit wrote into the table's pending edit
    int m_maxLength = 0;
    TColor m_color = clWhite;
    TColor m_fontColor = clBlack;
    QChar m_passwordChar;
};
