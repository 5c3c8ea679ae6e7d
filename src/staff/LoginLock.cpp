/*
 * Builds the lock refusal and finds it again inside a longer error text, both through the sentence
 * kLocked.
 */
#include "staff/LoginLock.h"

namespace {

const QString kLocked = QStringLiteral("로그인이 잠겼습니다.");

QString duration(qint64 secs)
{
    if (secs < 60)
        return QStringLiteral("%1초").arg(secs);
    // 120 seconds give "2분", 90 give "1분 30초".
    if (secs % 60 == 0)
        return QStringLiteral("%1분").arg(secs / 60);
    return QStringLiteral("%1분 %2초").arg(secs / 60).arg(secs % 60);
}

}  // namespace

QString LoginLockedMessage(qint64 secs)
{
    return kLocked + QStringLiteral(" 비밀번호를 여러 번 잘못 입력하여 %1 동안 확인할 수 없습니다.").arg(duration(secs));
}

QString LoginLockedPart(const QString& text)
{
    const qsizetype at = text.indexOf(kLocked);
    if (at < 0)
        return {};
    // The 5 is the length of "없습니다.", so the cut keeps the closing words.
    const qsizetype end = text.indexOf(QStringLiteral("없습니다."), at);
    return end < 0 ? text.mid(at) : text.mid(at, end + 5 - at);
}
