/*
 * Lets a user who passes the checks in OpenSqlConsole run a select on the local database and look
 * at, or export, what it returns. Run tests the memo's text, opens the window's connection on
 * first use and reads the whole result into columns_ and rows_. ShowResult copies these into
 * model_, which both grids display, while ExportResult writes from columns_ and rows_ and not from
 * the grid. A run that is refused or fails leaves the former result in place, both on screen and
 * for export.
 */
#include "shell/ui/uQS10.h"

#include "config/MaintenanceSettings.h"
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/LocalDatabase.h"
#include "platform/Log.h"
#include "platform/SqlScript.h"
#include "shell/Connections.h"
#include "platform/PosDialog.h"
#include "shell/ui/InputBox.h"
#include "staff/StaffUsersPassword.h"

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QKeyEvent>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>

#include <exception>
#include <memory>

namespace {

const QString kFont = QStringLiteral("NanumGothic");
const QString kFilter = QStringLiteral("SQL파일(*.sql);;TXT파일(*.txt)");
const QString kSuperuserRefused = QStringLiteral("로컬 데이터베이스에 관리자(superuser) 계정으로 접속되어 있어 SQL문을 "
                                                 "실행할 수 없습니다.\r읽기 전용 계정으로 접속하도록 설정해 주세요.");

// True when the session's login is a superuser, or when that cannot be told.
bool SuperuserLogin(QSqlDatabase& db)
{
    QSqlQuery q(db);
    // session_user is the role that logged in; current_user would follow a SET ROLE and could hide
    // a superuser login.
    if (!q.exec(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = session_user")) || !q.next())
        return true;
    return q.value(0).toBool();
}

QPushButton* Button(QWidget* parent, const QString& name, const QString& caption, const QRect& place)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setFont(QFont(kFont, 11, QFont::Bold));
    return button;
}

QTableView* Grid(QWidget* parent, const QString& name, QStandardItemModel* model)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(22);
    return grid;
}

// Reports a failure twice: the log gets the place and the reason, the user gets the sentence in
// shown with the reason below it. With where "btn_RunClick" the log line starts
// "TfrmQS10.btn_RunClick Error:".
void Problem(const QString& where, const QString& message, const QString& shown)
{
    UpdateLog(QStringLiteral("TfrmQS10.") + where + QStringLiteral(" Error:") + message);
    PosDialog(shown + QStringLiteral("\r") + message, dtOK);
}

// Opens the console from a widget that has no click signal of its own, by watching its events. It
// declares no signals or slots and so needs no Q_OBJECT.
class TOpenConsole : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The release of any mouse button counts. The console gets the widget's window as its
        // parent, not the small widget itself.
        if (event->type() == QEvent::MouseButtonRelease)
            if (auto* w = qobject_cast<QWidget*>(watched))
                OpenSqlConsole(w->window());
        // The base filter returns false, so the widget still receives the release, after
        // OpenSqlConsole has returned.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// The object's address in hexadecimal makes the connection name, so consoles open at the same time
// don't share a connection. An address can be used again once a console is freed, which is why the
// destructor has to give the connection up. Nothing is opened here; the first Run does that.
TfrmQS10::TfrmQS10(QWidget* parent)
    : QDialog(parent), connection_(QStringLiteral("sqlconsole-%1").arg(quintptr(this), 0, 16))
{
    setObjectName(QStringLiteral("frmQS10"));
    setWindowTitle(QStringLiteral("SQL작업"));
    setWindowFlags(Qt::Window);
    resize(1000, 720);
    // Must exist before BuildControls, which hands it to both grids.
    model_ = new QStandardItemModel(this);
    BuildControls();
}

// Run keeps its QSqlDatabase and QSqlQuery objects local, so none is still using the connection
// when it is closed here. Holding one as a member would break that. A console that never got as
// far as connecting also ends here, with nothing opened under its name.
TfrmQS10::~TfrmQS10()
{
    model_->clear();
    CloseDatabase(connection_);
}

void TfrmQS10::BuildControls()
{
    gb_sql = new QGroupBox(QStringLiteral("SQL문"), this);
    gb_sql->setObjectName(QStringLiteral("gb_sql"));
    gb_sql->setGeometry(10, 10, 980, 220);
    mm_sql = new QPlainTextEdit(gb_sql);
    mm_sql->setObjectName(QStringLiteral("mm_sql"));
    mm_sql->setGeometry(10, 24, 800, 186);
    mm_sql->setFont(QFont(QStringLiteral("monospace"), 11));
    mm_sql->setInputMethodHints(Qt::ImhPreferLatin);
    btn_Open = Button(gb_sql, QStringLiteral("btn_Open"), QStringLiteral("SQL문 열기[&O]"), {820, 24, 150, 40});
    btn_Save = Button(gb_sql, QStringLiteral("btn_Save"), QStringLiteral("SQL문 저장[&S]"), {820, 70, 150, 40});
    btn_Run = Button(gb_sql, QStringLiteral("btn_Run"), QStringLiteral("SQL문 실행[F5]"), {820, 116, 150, 40});
    // Enter presses the default button when the focused widget doesn't use the key itself; in the
    // memo it still starts a new line.
    btn_Run->setDefault(true);
    btn_Close = Button(gb_sql, QStringLiteral("btn_Close"), QStringLiteral("종   료"), {820, 162, 150, 40});

    GroupBox2 = new QGroupBox(QStringLiteral("쿼리결과"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(10, 240, 980, 470);
    // Disabled until ShowResult enables it, so export and the grid options can't be used before a
    // first successful run.
    GroupBox2->setEnabled(false);
    // Both grids show the same model, so a result is filled in once. This one starts hidden with
    // no width and takes its place when chk_Splitter is checked.
    DBGrid2 = Grid(GroupBox2, QStringLiteral("DBGrid2"), model_);
    DBGrid2->setGeometry(10, 60, 0, 400);
    DBGrid2->hide();
    DBGrid1 = Grid(GroupBox2, QStringLiteral("DBGrid1"), model_);
    DBGrid1->setGeometry(10, 60, 960, 400);
    chk_Splitter = new QCheckBox(QStringLiteral("틀고정Splitter"), GroupBox2);
    chk_Splitter->setObjectName(QStringLiteral("chk_Splitter"));
    chk_Splitter->setGeometry(10, 24, 140, 30);
    chk_RowSelect = new QCheckBox(QStringLiteral("행선택"), GroupBox2);
    chk_RowSelect->setObjectName(QStringLiteral("chk_RowSelect"));
    chk_RowSelect->setGeometry(160, 24, 100, 30);
    lb_Count = new QLabel(QStringLiteral("총 0 건"), GroupBox2);
    lb_Count->setObjectName(QStringLiteral("lb_Count"));
    lb_Count->setGeometry(270, 24, 160, 30);
    ProgressBar1 = new QProgressBar(GroupBox2);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setGeometry(440, 26, 360, 26);
    btn_Export = Button(GroupBox2, QStringLiteral("btn_Export"), QStringLiteral("엑셀로저장[&F]"), {820, 20, 150, 34});

    connect(chk_Splitter, &QCheckBox::toggled, this, [this](bool on) {
        // The right edge stays at 970 either way: unchecked, DBGrid1 starts at 10 and is 960 wide;
        // checked, DBGrid2 covers 10 to 160 and DBGrid1 starts at 160 and is 810 wide.
        const int width = on ? 150 : 0;
        DBGrid2->setVisible(on);
        DBGrid2->setGeometry(10, 60, width, 400);
        DBGrid1->setGeometry(10 + width, 60, 960 - width, 400);
    });
    connect(chk_RowSelect, &QCheckBox::toggled, this, [this](bool on) {
        DBGrid1->setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    });
    connect(btn_Run, &QPushButton::clicked, this, [this] { Run(); });
    connect(btn_Close, &QPushButton::clicked, this, &QWidget::close);
    connect(btn_Open, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("SQL문 열기"), QString(), kFilter);
        if (!path.isEmpty())
            OpenStatement(path);
    });
    connect(btn_Save, &QPushButton::clicked, this, [this] {
        if (mm_sql->toPlainText().isEmpty()) {
            PosDialog(QStringLiteral("작성된 SQL문이 없습니다.!!!"), dtOK);
            return;
        }
        QString path = QFileDialog::getSaveFileName(this, QStringLiteral("SQL문 저장하기"), QString(), kFilter);
        if (path.isEmpty())
            return;
        // Only a name without a suffix gets one: "daily" becomes "daily.sql", while "daily.txt"
        // stays as it is.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".sql");
        SaveStatement(path);
    });
    connect(btn_Export, &QPushButton::clicked, this, [this] {
        // A run without rows still enables the group, so the button can be pressed with nothing to
        // export; this returns before a file name is asked for.
        if (!HasResult())
            return;
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("쿼리결과 엑셀파일로 저장하기"), QString(),
                                                          QStringLiteral("엑셀파일(*.xls);;모든파일(*.*)"));
        if (!path.isEmpty())
            ExportResult(path);
    });
}

void TfrmQS10::keyPressEvent(QKeyEvent* event)
{
    // The key arrives here when the focused child leaves it unused. Other keys go on to QDialog,
    // which gives Escape and Enter their usual meaning.
    if (event->key() == Qt::Key_F5) {
        Run();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmQS10::Run()
{
    const QString text = mm_sql->toPlainText();
    // Compares just the first six characters, in either case: "SELECT 1" passes, while a leading
    // space, a comment or "with" is refused. It says nothing about what the select calls; the
    // read-only connection and transaction below are there for that.
    if (text.left(6).toLower() != u"select") {
        PosDialog(QStringLiteral("'select'로 시작해야합니다.!!!"), dtOK);
        return false;
    }
    // One statement: a second one could write or change the session.
    const QStringList statements = SqlScript::Split(text);
    if (statements.size() != 1) {
        PosDialog(QStringLiteral("SQL문은 한 번에 하나만 실행할 수 있습니다."), dtOK);
        return false;
    }
    try {
        // The first run opens the connection and later runs take it up again by name. The settings
        // are therefore read only when it is opened.
        QSqlDatabase db = QSqlDatabase::contains(connection_)
                              ? QSqlDatabase::database(connection_)
                              : OpenDatabase(LocalDbSettings(gConfig), connection_, gsHomeDir, DbAccess::ReadOnly);
        // A server runs the statement in a read-only transaction that is then
        // rolled back: the session's read-only default could be lifted by a
        // statement (set_config), a transaction's mode no longer once it ran.
        const bool server = db.driverName() == QLatin1String("QPSQL");
        // A superuser may call the server's administration functions
        // (configuration reload, ending sessions), which no read-only
        // transaction holds back: the console does not run on such a login.
        if (server && SuperuserLogin(db)) {
            // Returns before BEGIN, so there is no transaction to end on this path.
            UpdateLog(QStringLiteral("TfrmQS10.btn_RunClick Error:the local database login is a superuser"));
            PosDialog(kSuperuserRefused, dtOK);
            return false;
        }
        // The begin query lives only for this if and is gone before the user's statement starts.
        // Drivers other than QPSQL skip the transaction and depend on the connection having been
        // opened with DbAccess::ReadOnly.
        if (QSqlQuery begin(db); server && !begin.exec(QStringLiteral("BEGIN TRANSACTION READ ONLY")))
            throw std::runtime_error(begin.lastError().text().toStdString());
        // Declared before the statement's query, so it ends after it.
        const std::unique_ptr<QSqlDatabase, void (*)(QSqlDatabase*)> rollback(
            server ? &db : nullptr, [](QSqlDatabase* d) { QSqlQuery(*d).exec(QStringLiteral("ROLLBACK")); });
        QSqlQuery q(db);
        // Has to be set before exec to take effect. The rows are read once from first to last into
        // rows_, so the query needs no way back.
        q.setForwardOnly(true);
        // A throw from here on unwinds q and then runs the rollback, both before the catch shows
        // its message. Without the rollback PostgreSQL would refuse the next run's statement, as
        // the failed transaction would still be open.
        if (!q.exec(statements.first()))
            throw std::runtime_error(q.lastError().text().toStdString());
        // Describes the columns even when no row comes back, so an empty result still gets its
        // headers.
        const QSqlRecord record = q.record();
        QVector<TExportColumn> columns;
        for (int k = 0; k < record.count(); ++k)
            columns << TExportColumn{record.fieldName(k), ExportKindOf(record.field(k).metaType())};
        QVector<QVariantList> rows;
        while (q.next()) {
            QVariantList row;
            for (int k = 0; k < record.count(); ++k)
                row << q.value(k);
            rows << row;
        }
        // A column the driver could not type takes the type of its first value.
        for (int k = 0; k < columns.size(); ++k) {
            // Leaves alone the columns typed by the driver. For the others the rows are searched
            // downwards past nulls: with null, null, 12 the third row decides. A column of nulls
            // only keeps the kind it was given above.
            if (record.field(k).metaType().isValid())
                continue;
            for (const QVariantList& row : rows)
                if (!row[k].isNull()) {
                    columns[k].kind = ExportKindOf(row[k].metaType());
                    break;
                }
        }
        // Assigned only after every row has been read, so an error on the way leaves the former
        // result whole. ShowResult reads both members and so has to come after them.
        columns_ = columns;
        rows_ = rows;
        ShowResult();
        return true;
    } catch (const std::exception& e) {
        // The messages thrown above were made with toStdString, which gives UTF-8, hence fromUtf8.
        Problem(QStringLiteral("btn_RunClick"), QString::fromUtf8(e.what()), QStringLiteral("SQL문을 실행하지 못했습니다."));
        return false;
    }
}

void TfrmQS10::ShowResult()
{
    // clear drops the headers and columns as well as the rows. The column count has to be set
    // again before the titles, since setHeaderData refuses a column that doesn't exist.
    model_->clear();
    model_->setColumnCount(int(columns_.size()));
    for (int k = 0; k < columns_.size(); ++k)
        model_->setHeaderData(k, Qt::Horizontal, columns_[k].title);
    for (const QVariantList& row : rows_) {
        QList<QStandardItem*> items;
        for (const QVariant& v : row) {
            // The grid holds text only, so the alignment is taken from the value's own type:
            // integers and doubles go right, the rest keeps the default.
            auto* item = new QStandardItem(v.toString());
            if (v.metaType().id() == QMetaType::Int || v.metaType().id() == QMetaType::LongLong
                || v.metaType().id() == QMetaType::Double)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        // The model takes ownership of the items, so they aren't deleted here and go with the next
        // clear.
        model_->appendRow(items);
    }
    GroupBox2->setEnabled(true);
    lb_Count->setText(QStringLiteral("총 %1 건").arg(rows_.size()));
    // If the box was checked, this fires its toggled handler, which hides DBGrid2 and gives
    // DBGrid1 the full width again. Each result thus starts unsplit.
    chk_Splitter->setChecked(false);
    chk_RowSelect->setChecked(false);
    ProgressBar1->setValue(0);
    DBGrid1->setFocus();
}

void TfrmQS10::NameFile(const QString& path)
{
    gb_sql->setTitle(QStringLiteral("SQL문(") + QFileInfo(path).fileName() + u')');
}

bool TfrmQS10::OpenStatement(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Problem(QStringLiteral("btn_OpenClick"), path + QStringLiteral(": ") + file.errorString(),
                QStringLiteral("SQL문 파일을 열지 못했습니다."));
        return false;
    }
    QString text = QString::fromUtf8(file.readAll());
    // Takes off one line end at most: a file ending in two keeps an empty last line in the memo.
    if (text.endsWith(u'\n'))
        text.chop(1);   // the line end that files end with
    mm_sql->setPlainText(text);
    NameFile(path);
    return true;
}

bool TfrmQS10::SaveStatement(const QString& path)
{
    try {
        SaveExport(path, mm_sql->toPlainText().split(u'\n'));
    } catch (const std::exception& e) {
        Problem(QStringLiteral("btn_SaveClick"), QString::fromUtf8(e.what()), QStringLiteral("SQL문을 저장하지 못했습니다."));
        return false;
    }
    // Reached only after the file was written, so a failed save leaves the former name in the
    // title.
    NameFile(path);
    return true;
}

bool TfrmQS10::ExportResult(const QString& chosen)
{
    // Tested here too because the method is public and can be called without the button's own
    // check.
    if (!HasResult())
        return false;
    try {
        // The lines are built in full, moving the bar, before SaveExport is entered. A full bar
        // therefore means the lines are ready, not that the file is written.
        SaveExport(ExportPath(chosen), ExportLines(QString(), columns_, rows_, [this](int percent) {
                       ProgressBar1->setValue(percent);
                   }));
        return true;
    } catch (const std::exception& e) {
        Problem(QStringLiteral("btn_ExportClick"), QString::fromUtf8(e.what()),
                QStringLiteral("엑셀파일을 저장하지 못했습니다."));
        return false;
    }
}

TfrmQS10* OpenSqlConsole(QWidget* parent)
{
    // With no code configured nobody gets in, manager or not. Testing this first spares the user a
    // login that could lead nowhere.
    if (gMaintenance.ConsoleCodeHash.isEmpty()) {
        PosDialog(QStringLiteral("SQL작업 접근암호가 설정되지 않았습니다."), dtOK);
        return nullptr;
    }
    constexpr quint8 kManagerRight = 6;
    const bool granted = DM->CheckLogin(kManagerRight, true);
    // Called whether or not the right was granted, and ahead of the return below, so that a
    // refusal doesn't skip it.
    DM->UnCheckLogin();
    if (!granted)
        return nullptr;
    const QString code = ShowInputBox(QStringLiteral("접근암호확인"), QStringLiteral("암호를 입력하세요? "), QString());
    // The setting holds a hash, so the typed code can't be compared with it directly and goes
    // through VerifyPassword.
    if (!VerifyPassword(code, gMaintenance.ConsoleCodeHash)) {
        PosDialog(QStringLiteral("암호를 확인하세요!"), dtOK);
        return nullptr;
    }
    auto* console = new TfrmQS10(parent);
    // The window deletes itself when closed and show returns at once, so the pointer handed back
    // is good only while the window is open. A caller that keeps it needs a QPointer. Each call
    // that gets this far makes another window.
    console->setAttribute(Qt::WA_DeleteOnClose);
    console->show();
    UpdateLog(QStringLiteral("TfrmQS10: opened"));
    return console;
}

void AttachSqlConsole(QWidget* opener)
{
    // The filter is a child of the opener and is freed with it. Attach a widget once only: each
    // call installs another filter, and one release would then start the login once per filter. A
    // null opener is ignored.
    if (opener)
        opener->installEventFilter(new TOpenConsole(opener));
}
