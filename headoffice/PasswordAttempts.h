#pragma once
// The stand-in's hold on staff password checks from terminals (the login,
// the password change, the notice board's post passwords): failures are
// counted per staff member at each terminal, and per terminal
// (staff/LoginThrottle.h), and each is logged with who tried from where,
// never with what was typed. While either is locked no password is checked.
// A staff member's failures at one terminal never lock them out of another,
// so a terminal in the wrong hands cannot keep staff from working elsewhere;
// a manager may clear a staff member's locks (ClearStaffLocks).
#include "staff/LoginLock.h"
#include "staff/LoginThrottle.h"

#include <QString>

class PasswordAttempts {
public:
    PasswordAttempts();

    LoginThrottle staff;
    LoginThrottle terminals;
};

// Makes attempts the current thread's while it answers a terminal's call.
class PasswordAttemptsScope {
public:
    explicit PasswordAttemptsScope(PasswordAttempts& attempts);
    ~PasswordAttemptsScope();
    PasswordAttemptsScope(const PasswordAttemptsScope&) = delete;
    PasswordAttemptsScope& operator=(const PasswordAttemptsScope&) = delete;

private:
    PasswordAttempts* previous_;
};

// One password check of a staff member of company and store by the calling
// terminal (CallingTerminal.h). staffKey tells the staff member apart (a
// login id, a barcode, a post's author); shownStaff is what the log may show
// of them. Without a current PasswordAttempts or a caller nothing is held.
class PasswordAttempt {
public:
    // Throws ProcedureError (a message for the staff) while the staff member
    // or the terminal is locked.
    PasswordAttempt(const char* what, const QString& company, const QString& store, const QString& staffKey,
                    const QString& shownStaff);
    // The check's outcome.
    void Result(bool held);

private:
    PasswordAttempts* attempts_;
    QString what_;
    QString staffKey_;
    QString terminalKey_;
    QString who_;   // for the log
};

// Forgets the failures of the staff member (staffKey as PasswordAttempt
// takes it) of company and store at every terminal. Nothing without a
// current PasswordAttempts.
void ClearStaffLocks(const QString& company, const QString& store, const QString& staffKey);
