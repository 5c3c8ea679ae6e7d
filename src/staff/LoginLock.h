#pragma once
// The head office's refusal of a password check while the staff member or
// the terminal is locked after wrong passwords: it tells the staff that the
// login is locked and for how long, and the till shows it as it stands in
// place of "wrong ID or password".
#include <QString>

// "로그인이 잠겼습니다. ..." with the time left (seconds, or minutes and seconds).
QString LoginLockedMessage(qint64 secs);
// The refusal out of an error text that carries it (an answer's error
// line); empty when it carries none.
QString LoginLockedPart(const QString& text);
