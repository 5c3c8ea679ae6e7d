#include "PasswordAttempts.h"

#include "CallingTerminal.h"
#include "platform/ProcedureRunner.h"

#include <algorithm>
#include <cstdio>

namespace {

thread_local PasswordAttempts* tAttempts = nullptr;

// A terminal serves several staff members, each of whom mistypes now and then.
constexpr LoginThrottle::Rule kStaffRule{5, 30, 15 * 60, 60 * 60};
constexpr LoginThrottle::Rule kTerminalRule{10, 30, 15 * 60, 60 * 60};

}  // namespace

PasswordAttempts::PasswordAttempts() : staff(kStaffRule), terminals(kTerminalRule) {}

PasswordAttemptsScope::PasswordAttemptsScope(PasswordAttempts& attempts) : previous_(tAttempts)
{
    tAttempts = &attempts;
}

PasswordAttemptsScope::~PasswordAttemptsScope()
{
    tAttempts = previous_;
}

PasswordAttempt::PasswordAttempt(const char* what, const QString& company, const QString& store,
                                 const QString& staffKey, const QString& shownStaff)
    : attempts_(CallingTerminal() ? tAttempts : nullptr), what_(QString::fromLatin1(what))
{
    if (!attempts_)
        return;
    const TerminalId& caller = *CallingTerminal();
    terminalKey_ = caller.company + u'/' + caller.store + u'/' + caller.terminal;
    staffKey_ = company + u'/' + store + u'/' + staffKey + u'@' + terminalKey_;
    who_ = QStringLiteral("staff %1 of %2/%3 from terminal %4").arg(shownStaff, company, store, terminalKey_);
    const qint64 locked = std::max(attempts_->staff.LockedFor(staffKey_), attempts_->terminals.LockedFor(terminalKey_));
    if (locked == 0)
        return;
    std::fprintf(stderr, "kv_headoffice: %s: refused, %s locked for %lld s more\n", qPrintable(what_), qPrintable(who_),
                 static_cast<long long>(locked));
    throw ProcedureError(LoginLockedMessage(locked).toStdString());
}

void PasswordAttempt::Result(bool held)
{
    if (!attempts_)
        return;
    if (held) {
        attempts_->staff.Succeeded(staffKey_);
        return;
    }
    const qint64 staffLock = attempts_->staff.Failed(staffKey_);
    const qint64 terminalLock = attempts_->terminals.Failed(terminalKey_);
    std::fprintf(stderr, "kv_headoffice: %s: wrong password of %s (%d in a row)%s\n", qPrintable(what_),
                 qPrintable(who_), attempts_->staff.Failures(staffKey_),
                 staffLock || terminalLock
                     ? qPrintable(QStringLiteral(", locked for %1 s").arg(std::max(staffLock, terminalLock)))
                     : "");
}

void ClearStaffLocks(const QString& company, const QString& store, const QString& staffKey)
{
    if (tAttempts)
        tAttempts->staff.ForgetStartingWith(company + u'/' + store + u'/' + staffKey + u'@');
}
