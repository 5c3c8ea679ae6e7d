#pragma once
// The frame every statistics report shares: a borderless 1024 x 768 window
// with "닫 기", the filter lists (terminal, large and middle class, class
// kind), the date range, lists filled from head-office reads with figures
// shown "#,##0.##", the lists' paging buttons and the log line of every
// button ("<class>:<caption>", after the button's work). Reports read the
// head office only; a failed read is logged, shown, and leaves its list
// empty and the window open.
#include "controls/TavroGrid.h"
#include "platform/ProcParams.h"
#include "platform/RowSet.h"
#include "platform/VirtualTable.h"

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <QVector>

#include <functional>

class QComboBox;
class QDateEdit;
class QPushButton;

// One column of a report list: the result column, its title and width;
// `figure` columns show "#,##0.##", `centred` ones are centred.
struct TReportColumn {
    const char* field;
    const char16_t* title;
    int width = 90;
    bool figure = false;
    bool centred = false;
};

// "#,##0.##": thousands separators, at most two decimals, none when whole;
// a text that is no number stays as it is.
QString FigureText(const QString& value);

class TReportFrame : public QDialog {
    Q_OBJECT
public:
    // `className` is the window's class name ("TF701_SalePresent"): the
    // object's name without the leading T, and the log prefix.
    TReportFrame(const QString& className, const QString& title, QWidget* parent);

    enum { tagUp = 706, tagDown = 707, tagClose = -1 };

    QPushButton* btnClose;
    QComboBox* combo_posno = nullptr;
    QComboBox* combo_Debun = nullptr;
    QComboBox* combo_Jungbun = nullptr;
    QComboBox* combo_PosAndSearchBunru = nullptr;
    QDateEdit* date_Search1 = nullptr;
    QDateEdit* date_Search2 = nullptr;

    // The filters as they are sent ("" for all).
    QString PosCode() const { return posCode_; }
    QString LargeClass() const { return largeClass_; }
    QString MiddleClass() const { return middleClass_; }
    QString ClassKind() const;                 // "1" or "2"
    QString FirstDate() const;                 // "yyyymmdd"
    QString LastDate() const;

    // Presses a button as a touch does: its work, then the log line.
    void Press(QPushButton* button);

protected:
    // A button whose touch runs `work`, then (when `logged`) writes the log line.
    QPushButton* AddButton(const QString& name, const QString& caption, int tag, const QRect& place,
                           std::function<void()> work, bool logged = true);
    // The terminal list ("포스번호"): "전체" first (code ""), or with
    // `emptyFirst` an empty first entry that is selected.
    void AddPosList(const QPoint& at, bool emptyFirst = false);
    void FillPosList();
    // Large and middle class lists ("대분류", "중분류"); FillLargeClasses fills the first.
    void AddClassLists(const QPoint& at);
    void FillLargeClasses();
    void AddClassKind(const QPoint& at);
    void AddDates(const QPoint& at);
    void SetDates(const QDate& first, const QDate& last);
    TTavroGrid* AddGrid(const QString& name, const QRect& place, TVirtualTable& table,
                        const QVector<TReportColumn>& columns);
    // Result columns a list keeps beyond those it shows.
    void KeepFields(TVirtualTable& table, const QStringList& fields);
    // "▲" / "▼" beside a list: focus it and move its rows by `step`.
    void AddPaging(TTavroGrid* grid, TVirtualTable& table, int step, const QRect& up, const QRect& down,
                   const QString& namePrefix = QString());
    // A coded pick list with "전체" (code "") first, filled from a common-code group.
    void FillCodeList(QComboBox* list, QStringList& codes, const QString& group);

    // Reads a procedure into `table`; false (logged and shown) when the read failed.
    bool Read(TVirtualTable& table, const QString& procedure, const TProcParams& params);
    bool ReadRows(const QString& procedure, const TProcParams& params, TRowSet& rows);
    TProcParams Identity(const char* company, const char* store) const;

    void Log(const QString& caption) const;
    const QString& ClassName() const { return className_; }

private:
    void LargeClassChosen(int index);

    QString className_;
    QString posCode_, largeClass_, middleClass_;
    QStringList posCodes_, largeCodes_, middleCodes_;
    bool emptyFirstPos_ = false;
    QHash<const TVirtualTable*, QStringList> fields_;
    QHash<const TVirtualTable*, QStringList> figures_;
};
