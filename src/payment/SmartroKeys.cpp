/*
 * Fetches the terminal's keys through the VAN library and keeps them in one record for the whole
 * process. A download fills local buffers first and replaces the record only when it has
 * succeeded. SmartroKeys returns a reference to that record, so its holder sees the new keys after
 * a later download.
 */
#include "payment/SmartroKeys.h"

#include "config/MyConfig.h"
#include "devices/VanLibraries.h"
#include "platform/Log.h"

#include <sodium.h>

#include <dlfcn.h>

#include <array>
#include <cstring>

namespace {

using TKeyDownload = int (*)(const char* serverType, const char* terminal, int reload, char* masterIndex,
                             int indexSize, char* workingKey, int keySize);

TSmartroKeys& Held()
{
    static TSmartroKeys keys;
    return keys;
}

} // namespace

bool SmartroWorkingKeyDownload(bool reloadMode)
{
    // Looked up at each call, so an unloaded library or one without this entry ends in a logged
    // false.
    const auto entry =
        gHandleVAN ? reinterpret_cast<TKeyDownload>(dlsym(gHandleVAN, "SMT_WorkingKeyDownload")) : nullptr;
    if (!entry) {
        UpdateLog(QStringLiteral("WorkingKeyDownload Error:VAN 모듈(SMTPM.dll)에 워킹키 받기가 없습니다."));
        return false;
    }
    std::array<char, 8> index{};
    std::array<char, 64> key{};
    const QByteArray terminal = gConfig.VANNumber[gConfig.VANIndex].toLatin1();
    const int result = entry("REAL", terminal.constData(), reloadMode ? 1 : 0, index.data(), int(index.size()),
                             key.data(), int(key.size()));
    // A zero result is not enough: both texts must also be non-empty.
    const bool got = result == 0 && index[0] != '\0' && key[0] != '\0';
    if (got) {
        TSmartroKeys& held = Held();
        // Overwrites the old key before the assignment below drops its buffer.
        sodium_memzero(held.workingKey.data(), size_t(held.workingKey.size()));
        // strnlen stops at the buffer's end, should the library fill it without a terminating
        // zero.
        held.masterIndex = QString::fromLatin1(index.data(), qsizetype(strnlen(index.data(), index.size())));
        held.workingKey = QByteArray(key.data(), qsizetype(strnlen(key.data(), key.size())));
    }
    // Runs after failures too, so no key stays on the stack; unlike a plain memset it is not
    // optimised away.
    sodium_memzero(key.data(), key.size());
    UpdateLog(got ? QStringLiteral("WorkingKeyDownload: 마스터키 인덱스 ") + Held().masterIndex
                  : QStringLiteral("WorkingKeyDownload Error:워킹키를 받지 못했습니다(%1).").arg(result));
    return got;
}

const TSmartroKeys& SmartroKeys()
{
    return Held();
}
