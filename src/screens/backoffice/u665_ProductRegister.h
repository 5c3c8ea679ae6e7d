#pragma once
// Quick product registration ("품목 간편 등록", sale screen command 825): a
// new item of the menu group the sale screen shows, with a name, a unit
// price, an item type and a point rate; every other item column takes a
// fixed default at the head office. A name the store has already is refused.
// Closes with OK (1) once an item is registered, with No (7) on "닫 기".
#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;

class TF665_ProductRegister : public QDialog {
    Q_OBJECT
public:
    explicit TF665_ProductRegister(QWidget* parent = nullptr);

    // Handed over by the opener: the large and middle group's codes and names.
    QString StrAName, StrBName;
    QLineEdit* DebunName;
    QLineEdit* JungbunName;

    QLineEdit* edt_Name;
    QLineEdit* edt_Price;
    QComboBox* combo_Pummokyuheing;
    QStringList ComboBox1;   // the item types' codes, index-aligned with the list
    QString Edit1;           // the chosen type's code
    QLineEdit* edt_PointBiyul;
    QPushButton* btn_Register;
    QPushButton* btnClose;

    // The registration; true when the item was stored (the screen then closes with OK).
    bool Register();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void TypeChosen(int index);
};
