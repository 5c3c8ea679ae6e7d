/*
 * Checks the configured support address, hands it to the desktop and shows a dialog when either
 * step fails.
 */
#include "shell/RemoteSupportPage.h"

#include "config/InstallSettings.h"
#include "platform/Log.h"
#include "platform/PosDialog.h"

#include <QDesktopServices>
#include <QUrl>

bool OpenRemoteSupportPage()
{
    // Strict parsing makes a malformed address invalid instead of repairing it, so the test below
    // refuses it.
    const QUrl page(gInstall.RemoteSupportPage, QUrl::StrictMode);
    if (!page.isValid() || page.scheme() != u"https" || page.host().isEmpty()) {
        PosDialog(QStringLiteral("원격지원 주소(https)가 설정되어 있지 않습니다. 관리자에게 문의하세요."), dtOK, 3000);
        return false;
    }
    if (!QDesktopServices::openUrl(page)) {
        UpdateLog(QStringLiteral("OpenRemoteSupportPage Error:") + page.host());
        PosDialog(QStringLiteral("원격지원 화면을 열지 못했습니다."), dtOK, 3000);
        return false;
    }
    return true;
}
