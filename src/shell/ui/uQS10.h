#pragma once
// The SQL console ("SQL작업"): one select statement at a time against the
// terminal's local database, on a read-only connection of its own, its result
// in a grid, statements kept in ".sql" files, a result exported as a
// spreadsheet file (QueryExport.h). It opens for a manager who also knows the
// console's access code (the setting ConsoleCodeHash); it offers no writes.
// Shown without being modal; closing frees it.
#include "shell/QueryExport.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTableView;

class TfrmQS10 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmQS10(QWidget* parent = nullptr);
    ~TfrmQS10() override;

    QGroupBox* gb_sql;
    QPlainTextEdit* mm_sql;
    QPushButton* btn_Open;
    QPushButton* btn_Save;
    QPushButton* btn_Run;
    QPushButton* btn_Close;
    QGroupBox* GroupBox2;
    QTableView* DBGrid1;
    QTableView* DBGrid2;        // the first columns, frozen at the left
    QCheckBox* chk_Splitter;    // "틀고정Splitter"
    QCheckBox* chk_RowSelect;   // "행선택"
    QLabel* lb_Count;
    QProgressBar* ProgressBar1;
    QPushButton* btn_Export;

    // The statement in the memo; false, with a message, when it is refused
    // or fails.
    bool Run();
    // Load / save the memo; false, with a message, when the file can't be
    // read or written.
    bool OpenStatement(const QString& path);
    bool SaveStatement(const QString& path);
    // Writes the result to ExportPath(chosen); false, with a message, when
    // there is no result row or the file can't be written.
    bool ExportResult(const QString& chosen);
    bool HasResult() const { return !rows_.isEmpty(); }

protected:
    // F5 anywhere in the window runs the statement.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void NameFile(const QString& path);
    void ShowResult();

    QString connection_;
    QStandardItemModel* model_;
    QVector<TExportColumn> columns_;
    QVector<QVariantList> rows_;
};

// Asks for the manager's login and right and the access code, then opens a
// new console beside parent; the window, or nullptr when refused.
TfrmQS10* OpenSqlConsole(QWidget* parent);

// A release of the mouse over `opener` opens the console (the sale screen's
// sale-date label).
void AttachSqlConsole(QWidget* opener);
