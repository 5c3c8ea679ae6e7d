#include "DriveChannel.h"

#include "controls/TavroGrid.h"
#include "controls/TavroMenuBtn.h"
#include "controls/TavroTable.h"
#include "platform/VirtualTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <optional>

namespace {

// The visible windows, the modal one first, then the active one, then the rest
// from the top of the stack.
QList<QWidget*> VisibleWindows()
{
    QList<QWidget*> windows;
    if (QWidget* modal = QApplication::activeModalWidget())
        windows << modal;
    if (QWidget* active = QApplication::activeWindow(); active && !windows.contains(active))
        windows << active;
    const QWidgetList all = QApplication::topLevelWidgets();
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        if ((*it)->isVisible() && !windows.contains(*it))
            windows << *it;
    return windows;
}

QString ClassName(const QObject* o)
{
    return QString::fromLatin1(o->metaObject()->className());
}

// A data grid's rows as the staff read them: the shown columns in their own
// form, cells joined by "|", rows by line breaks (read without moving the row).
QString GridText(const TTCustomDBGrid& grid)
{
    TVirtualTable* rows = grid.DataSource();
    if (!rows || !rows->Active())
        return {};
    QStringList lines;
    for (int n = 1; n <= rows->RecordCount(); ++n) {
        const TRecordView row = rows->RecordView(n);
        QStringList cells;
        for (int c = 0; c < grid.Columns().Count(); ++c) {
            const TColumn& column = grid.Columns()[c];
            if (column.Visible() && column.Width() > 0 && rows->HasField(column.FieldName()))
                cells << column.ShownText(row, row.DisplayText(column.FieldName()));
        }
        lines << cells.join(u'|');
    }
    return lines.join(u'\n');
}

QString TableText(const QTableWidget& table)
{
    QStringList lines;
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table.columnCount(); ++c)
            cells << (table.item(r, c) ? table.item(r, c)->text() : QString());
        lines << cells.join(u'|');
    }
    return lines.join(u'\n');
}

QString WidgetText(const QWidget* w)
{
    if (auto* g = dynamic_cast<const TTCustomDBGrid*>(w))
        return GridText(*g);
    if (auto* t = qobject_cast<const QTableWidget*>(w))
        return TableText(*t);
    if (auto* m = qobject_cast<const TTavroMenuBtn*>(w); m && !m->ItemName().isEmpty())
        return m->ItemName();
    if (auto* b = qobject_cast<const TTouchButton*>(w))
        return b->Caption();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return t->toPlainText();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w))
        return t->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    if (w->isWindow())
        return w->windowTitle();
    return {};
}

bool Matches(const QWidget* w, const QString& segment)
{
    // Captions are compared with their spaces and line breaks made single
    // spaces: a menu item's name is broken into lines to fit its button.
    if (segment.startsWith(QLatin1String("text=")))
        return WidgetText(w).simplified() == segment.mid(5).simplified();
    return w->objectName() == segment;
}

// The first visible widget below root (depth first) that matches segment; a
// hidden one only when no visible one does.
QWidget* FindBelow(QWidget* root, const QString& segment)
{
    QWidget* hidden = nullptr;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!Matches(w, segment))
            continue;
        if (w->isVisibleTo(root) && w->window()->isVisible())
            return w;
        if (!hidden)
            hidden = w;
    }
    return hidden;
}

QWidget* Resolve(const QString& path, QString& error)
{
    const QStringList segments = path.split(u'/', Qt::SkipEmptyParts);
    if (segments.isEmpty()) {
        error = QStringLiteral("empty path");
        return nullptr;
    }
    const QList<QWidget*> windows = VisibleWindows();
    QWidget* current = nullptr;
    for (QWidget* w : windows)
        if (Matches(w, segments.first()) || ClassName(w) == segments.first()) {
            current = w;
            break;
        }
    int next = 1;
    if (!current) {
        if (segments.size() > 1) {
            error = QStringLiteral("no window ") + segments.first();
            return nullptr;
        }
        next = 0;
        for (QWidget* w : windows)
            if ((current = FindBelow(w, segments.first())))
                break;
        if (!current) {
            error = QStringLiteral("no widget ") + path;
            return nullptr;
        }
        return current;
    }
    for (int i = next; i < segments.size(); ++i) {
        current = FindBelow(current, segments.at(i));
        if (!current) {
            error = QStringLiteral("no widget ") + path;
            return nullptr;
        }
    }
    return current;
}

QJsonObject Describe(const QWidget* w)
{
    const QRect g(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    const QPoint s = w->mapToGlobal(QPoint(0, 0));
    QJsonObject described{
        {QStringLiteral("class"), ClassName(w)},
        {QStringLiteral("name"), w->objectName()},
        {QStringLiteral("text"), WidgetText(w)},
        {QStringLiteral("title"), w->window()->windowTitle()},
        {QStringLiteral("visible"), w->isVisible()},
        {QStringLiteral("enabled"), w->isEnabled()},
        {QStringLiteral("modal"), w->isModal()},
        {QStringLiteral("geometry"), QJsonArray{g.x(), g.y(), g.width(), g.height()}},
        {QStringLiteral("screen"), QJsonArray{s.x(), s.y(), g.width(), g.height()}},
    };
    // A table tile's state as the map drew it: 0 free, 1 in use, 2 chosen;
    // and the amount it shows.
    if (auto* tile = qobject_cast<const TTavroTable*>(w)) {
        described.insert(QStringLiteral("state"), int(tile->TableState()));
        described.insert(QStringLiteral("amount"), double(tile->BillAmount().wholeWon()));
    }
    return described;
}

// The modal window that keeps a finger from w, if any.
const QWidget* BlockingWindow(const QWidget* w)
{
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal || w->window() == modal)
        return nullptr;
    for (const QWidget* p = w->window()->parentWidget(); p; p = p->parentWidget())
        if (p->window() == modal)
            return nullptr;
    return modal;
}

// A press and release at `at` (the middle when none is given), sent to the
// innermost widget there, as a finger on the glass would.
void Tap(QWidget* w, std::optional<QPoint> at = std::nullopt)
{
    if (at) {
        if (QWidget* inner = w->childAt(*at)) {
            at = inner->mapFrom(w, *at);
            w = inner;
        }
    }
    const QPointF local = at ? QPointF(*at) : QPointF(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(local);
    QPointer<QWidget> guard(w);
    QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    if (!guard)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// A second tap at once: the press of a double tap, then its release.
void DoubleTap(QWidget* w, std::optional<QPoint> at)
{
    QPointer<QWidget> guard(w);
    Tap(w, at);
    if (!guard)
        return;
    if (at) {
        if (QWidget* inner = w->childAt(*at)) {
            at = inner->mapFrom(w, *at);
            w = inner;
        }
    }
    const QPointF local = at ? QPointF(*at) : QPointF(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(local);
    QMouseEvent twice(QEvent::MouseButtonDblClick, local, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &twice);
    if (!guard)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

int KeyCode(const QString& name)
{
    static const QHash<QString, int> keys{
        {QStringLiteral("Return"), Qt::Key_Return},       {QStringLiteral("Enter"), Qt::Key_Enter},
        {QStringLiteral("Escape"), Qt::Key_Escape},       {QStringLiteral("Backspace"), Qt::Key_Backspace},
        {QStringLiteral("Delete"), Qt::Key_Delete},       {QStringLiteral("Tab"), Qt::Key_Tab},
        {QStringLiteral("Up"), Qt::Key_Up},               {QStringLiteral("Down"), Qt::Key_Down},
        {QStringLiteral("Left"), Qt::Key_Left},           {QStringLiteral("Right"), Qt::Key_Right},
        {QStringLiteral("F1"), Qt::Key_F1},               {QStringLiteral("F2"), Qt::Key_F2},
        {QStringLiteral("F3"), Qt::Key_F3},               {QStringLiteral("F4"), Qt::Key_F4},
        {QStringLiteral("F5"), Qt::Key_F5},               {QStringLiteral("F6"), Qt::Key_F6},
        {QStringLiteral("F7"), Qt::Key_F7},               {QStringLiteral("F8"), Qt::Key_F8},
        {QStringLiteral("F9"), Qt::Key_F9},               {QStringLiteral("F10"), Qt::Key_F10},
        {QStringLiteral("F11"), Qt::Key_F11},             {QStringLiteral("F12"), Qt::Key_F12},
    };
    return keys.value(name, 0);
}

void PressKey(QWidget* w, int key, const QString& text)
{
    QPointer<QWidget> guard(w);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    if (!guard)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// The widget keys go to: the one named, else the focused one, else the
// topmost window.
QWidget* KeyTarget(const QJsonObject& request, QString& error)
{
    const QString path = request.value(QStringLiteral("path")).toString();
    if (!path.isEmpty())
        return Resolve(path, error);
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    const QList<QWidget*> windows = VisibleWindows();
    if (windows.isEmpty())
        error = QStringLiteral("no window");
    return windows.isEmpty() ? nullptr : windows.first();
}

// Runs a step from the event loop, after the answer has gone out.
void Later(QWidget* w, std::function<void(QWidget*)> step)
{
    QPointer<QWidget> guard(w);
    QTimer::singleShot(0, qApp, [guard, step = std::move(step)] {
        if (guard)
            step(guard.data());
    });
}

QJsonObject Fail(const QString& error)
{
    return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}

QJsonObject Answer(const QJsonObject& request)
{
    const QString cmd = request.value(QStringLiteral("cmd")).toString();
    QJsonObject ok{{QStringLiteral("ok"), true}};
    QString error;

    if (cmd == u"windows") {
        QJsonArray list;
        for (QWidget* w : VisibleWindows())
            list.append(Describe(w));
        ok.insert(QStringLiteral("windows"), list);
        return ok;
    }
    if (cmd == u"type" || cmd == u"key") {
        QWidget* target = KeyTarget(request, error);
        if (!target)
            return Fail(error);
        if (cmd == u"key") {
            const int key = KeyCode(request.value(QStringLiteral("key")).toString());
            if (!key)
                return Fail(QStringLiteral("unknown key"));
            // The text a hardware keyboard sends with these keys.
            const QString text = key == Qt::Key_Return ? QStringLiteral("\r")
                                 : key == Qt::Key_Escape ? QStringLiteral("\x1b")
                                                         : QString();
            Later(target, [key, text](QWidget* w) { PressKey(w, key, text); });
        } else {
            const QString text = request.value(QStringLiteral("text")).toString();
            Later(target, [text](QWidget* w) {
                for (const QChar c : text)
                    PressKey(w, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_unknown, QString(c));
            });
        }
        return ok;
    }

    QWidget* w = Resolve(request.value(QStringLiteral("path")).toString(), error);
    if (!w)
        return Fail(error);
    if (cmd == u"find") {
        ok.insert(QStringLiteral("widget"), Describe(w));
    } else if (cmd == u"children") {
        QJsonArray list;
        for (QWidget* child : w->findChildren<QWidget*>())
            if (!child->objectName().isEmpty() && !child->objectName().startsWith(QLatin1String("qt_")))
                list.append(Describe(child));
        ok.insert(QStringLiteral("children"), list);
    } else if (cmd == u"click") {
        if (!w->isEnabled() || !w->isVisible())
            return Fail(QStringLiteral("not pressable: ") + w->objectName());
        if (const QWidget* blocker = BlockingWindow(w))
            return Fail(QStringLiteral("behind the modal window ") + blocker->objectName());
        std::optional<QPoint> at;
        if (request.contains(QStringLiteral("x")))
            at = QPoint(request.value(QStringLiteral("x")).toInt(), request.value(QStringLiteral("y")).toInt());
        if (request.value(QStringLiteral("double")).toBool())
            Later(w, [at](QWidget* target) { DoubleTap(target, at); });
        else
            Later(w, [at](QWidget* target) { Tap(target, at); });
    } else if (cmd == u"close") {
        Later(w->window(), [](QWidget* window) { window->close(); });
    } else if (cmd == u"grab") {
        if (!w->grab().save(request.value(QStringLiteral("file")).toString(), "PNG"))
            return Fail(QStringLiteral("cannot save the picture"));
    } else {
        return Fail(QStringLiteral("unknown command ") + cmd);
    }
    return ok;
}

void Serve(QLocalSocket* socket)
{
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine();
        QJsonParseError parseError;
        const QJsonDocument request = QJsonDocument::fromJson(line, &parseError);
        const QJsonObject answer = request.isObject() ? Answer(request.object())
                                                      : Fail(QStringLiteral("not a JSON object"));
        socket->write(QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n');
        socket->flush();
    }
}

}  // namespace

bool OpenDriveChannel(const QString& socketPath, QString& error)
{
    auto* server = new QLocalServer(qApp);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketPath);
    if (!server->listen(socketPath)) {
        error = server->errorString();
        delete server;
        return false;
    }
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] { Serve(socket); });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return true;
}
