#pragma once
// Places the settings screen's captioned controls on a page, row under row
// in columns, and names each control so that the screen and its tests find
// it. A check box's caption is a label of its own that toggles the box when
// pressed (the label's Tag names the box).
#include <QLabel>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

class TCaptionLabel : public QLabel {
    Q_OBJECT
public:
    TCaptionLabel(const QString& caption, int tag, QWidget* parent);
    int Tag;
    std::function<void(int tag)> OnPress;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TConfigForm {
public:
    // Rows start at (x, y); captions take labelWidth pixels, controls controlWidth.
    TConfigForm(QWidget* page, int x, int y, int labelWidth = 150, int controlWidth = 150);

    void Column(int x, int y, int labelWidth = 150, int controlWidth = 150);
    void Skip(int pixels = 14) { y_ += pixels; }
    // A title over the next rows.
    void Title(const QString& text);

    QCheckBox* Check(const char* name, const QString& caption, int tag);
    QLineEdit* Edit(const char* name, const QString& caption);
    QComboBox* List(const char* name, const QString& caption, const QStringList& items);
    // A second control beside the last row's (a port's speed).
    QLineEdit* EditBeside(const char* name, int width = 80);

    // A control of its own in the next row, after the caption column.
    void Place(QWidget* control, int width);
    // A control in the next row from the column's left edge.
    void Line(QWidget* control, int width);
    QWidget* Page() const { return page_; }

    // Called with the label's Tag when a check box's caption is pressed; set
    // before the check boxes are made.
    std::function<void(int tag)> OnCaption;

private:
    QLabel* Caption(const QString& text);

    QWidget* page_;
    int x_, y_, labelWidth_, controlWidth_;
    int lastRowY_ = 0;
};
