/*
 * Keeps one process-wide record of scripted answers and of the questions put to them, behind a
 * single mutex that each public function takes for itself. Push fills a queue per name; Take and
 * AnswerPosDialog draw from its front and note what was asked, and the query functions hand out
 * copies. Both answering functions return nullopt until Push or Begin has made the state active,
 * and Clear puts everything back to the start.
 */
#include "platform/ModalAnswers.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QQueue>
#include <QtGlobal>

#include "platform/ModalResult.h"

namespace {

const QString kPosDialog = QStringLiteral("PosDialog");

struct State {
    QMutex mutex;
    bool active = false;
    QHash<QString, QQueue<ModalAnswers::Answer>> queues;
    QList<ModalAnswers::Asked> asked;
    QStringList windows;
    QStringList missing;
};

State& S()
{
    // Built on first use, which C++ guarantees happens once even when several threads arrive
    // together.
    static State s;
    return s;
}

// Pops the next answer for name; the caller holds the lock and has checked active.
std::optional<ModalAnswers::Answer> Pop(State& s, const QString& name)
{
    auto it = s.queues.find(name);
    // A queue drained by earlier answers stays in the hash, so an empty queue must count the same
    // as no queue.
    if (it == s.queues.end() || it->isEmpty())
        return std::nullopt;
    return it->dequeue();
}

} // namespace

void ModalAnswers::Push(const QString& windowClass, int result, Fill fill)
{
    State& s = S();
    QMutexLocker lock(&s.mutex);
    s.active = true;
    s.queues[windowClass].enqueue(Answer{result, std::move(fill)});
}

void ModalAnswers::Begin()
{
    State& s = S();
    QMutexLocker lock(&s.mutex);
    s.active = true;
}

bool ModalAnswers::Active()
{
    State& s = S();
    QMutexLocker lock(&s.mutex);
    return s.active;
}

void ModalAnswers::Clear()
{
    State& s = S();
    QMutexLocker lock(&s.mutex);
    s.active = false;
    s.queues.clear();
    s.asked.clear();
    s.windows.clear();
    s.missing.clear();
}

std::optional<ModalAnswers::Answer> ModalAnswers::Take(const QString& windowClass)
{
    State& s = S();
    QMutexLocker lock(&s.mutex);
    if (!s.active)
        return std::nullopt;
    // Noted before the queue is looked at, so a window without an answer is listed here as well as
    // in missing.
    s.windows.append(windowClass);
    if (auto answer = Pop(s, windowClass))
        return answer;
    s.missing.append(windowClass);
    // Released before the warning, because a message handler that called back into ModalAnswers
    // would deadlock on this non-recursive mutex.
    lock.unlock();
    qWarning("ModalAnswers: no scripted answer for window %s", qUtf8Printable(windowClass));
    return Answer{mrCancel, {}};
}

std::optional<int> ModalAnswers::AnswerPosDialog(const QString& AMessage, TPosDlgType ADlgFlag,
                                                 int ADelay, QObject* dialog)
{
    State& s = S();
    QMutexLocker lock(&s.mutex);
    if (!s.active)
        return std::nullopt;
    std::optional<Answer> answer = Pop(s, kPosDialog);
    const bool missing = !answer;
    if (missing) {
        s.missing.append(kPosDialog + ": " + AMessage);
        answer = Answer{mrCancel, {}};
    }
    // Recorded before the fill runs, so a question asked from inside the fill is listed after the
    // one that caused it.
    s.asked.append(Asked{AMessage, ADlgFlag, ADelay, answer->result});
    lock.unlock();

    if (missing)
        qWarning("ModalAnswers: no scripted answer for PosDialog \"%s\"", qUtf8Printable(AMessage));
    // The fill may ask again, so it runs without the lock.
    if (answer->fill)
        answer->fill(dialog);
    return answer->result;
}

QList<ModalAnswers::Asked> ModalAnswers::AskedDialogs()
{
    State& s = S();
    QMutexLocker lock(&s.mutex);
    return s.asked;
}

QStringList ModalAnswers::AskedMessages()
{
    State& s = S();
    QMutexLocker lock(&s.mutex);
    QStringList messages;
    for (const Asked& a : s.asked)
        messages.append(a.message);
    return messages;
}

QStringList ModalAnswers::AskedWindows()
{
    State& s = S();
    QMutexLocker lock(&s.mutex);
    return s.windows;
}

QStringList ModalAnswers::Missing()
{
    State& s = S();
    QMutexLocker lock(&s.mutex);
    return s.missing;
}

int ModalAnswers::Pending()
{
    State& s = S();
    QMutexLocker lock(&s.mutex);
    // Two answers left for one name and one for another give 3; drained queues add 0.
    int n = 0;
    for (const auto& q : std::as_const(s.queues))
        n += q.size();
    return n;
}
