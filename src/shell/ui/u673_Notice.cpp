/*
 * Shows one head office notice and reports it as read. ShowNotice sets the number, lets Load do
 * all the server work and opens the window only if Load returns true. Load first asks for the
 * notice, then fetches its page, and last sends the confirmation. A failure weighs less the later
 * it comes: the first stops the window from opening, the second leaves a short text in its place
 * and skips the confirmation, and the third is only logged.
 */
#include "shell/ui/u673_Notice.h"

#include "config/MaintenanceSettings.h"
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/HttpGet.h"
#include "platform/Log.h"
#include "platform/RpcClient.h"
#include "platform/RowSet.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"

#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>

#include <exception>

namespace {

// In milliseconds. The page is fetched before the window opens, so the user can wait about this
// long with nothing new on the screen.
constexpr int kPageTimeoutMs = 5000;

// Keeps a code from breaking the query string: "A&B" becomes "A%26B", where a bare & would start a
// new parameter. The encoded result is plain ASCII, so fromLatin1 loses nothing.
QString Encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

TF673_Notice::TF673_Notice(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F673_Notice"));
    setWindowTitle(QStringLiteral("알림창"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(700, 560);
    setStyleSheet(QStringLiteral("QDialog#F673_Notice { background: #2f4b6e; }"));
    auto* title = new QLabel(QStringLiteral("알림창"), this);
    title->setGeometry(20, 10, 300, 40);
    title->setFont(QFont(QStringLiteral("NanumGothic"), 18, QFont::Bold));
    title->setStyleSheet(QStringLiteral("color: white;"));
    EmbeddedWB1 = new QTextBrowser(this);
    EmbeddedWB1->setObjectName(QStringLiteral("EmbeddedWB1"));
    EmbeddedWB1->setGeometry(10, 60, 680, 420);
    EmbeddedWB1->setOpenLinks(false);   // links are shown, never followed
    EmbeddedWB1->setOpenExternalLinks(false);
    TavroTrnBtn1 = new QPushButton(QStringLiteral("닫  기"), this);
    TavroTrnBtn1->setObjectName(QStringLiteral("TavroTrnBtn1"));
    TavroTrnBtn1->setGeometry(550, 490, 140, 60);
    TavroTrnBtn1->setFont(QFont(QStringLiteral("NanumGothic"), 14, QFont::Bold));
    connect(TavroTrnBtn1, &QPushButton::clicked, this, [this] {
        // reject only hides the dialog and ends its modal loop; the button still exists for the
        // log line.
        reject();
        UpdateLog(QStringLiteral("TF673_Notice:") + TavroTrnBtn1->text());
    });
}

QString TF673_Notice::PageUrl() const
{
    // An empty result tells Load that no site is set.
    if (gMaintenance.NoticeSite.isEmpty())
        return {};
    // The site is joined as it stands to a path that begins with a slash, so a site ending in one
    // would give two in a row.
    return gMaintenance.NoticeSite + QStringLiteral("/tvboard/listentry_list_pos.asp?tvbuut=") + Encoded(gConfig.StoreCode)
         + QStringLiteral("&fbnumb=") + QString::number(piOpt) + QStringLiteral("&reqWCode=")
         + Encoded(gConfig.CompanyCode);
}

// The result says whether the window is worth opening, not whether the page arrived or was
// confirmed.
bool TF673_Notice::Load()
{
    TRowSet rows;
    try {
        rows = DM->ServerProc(QStringLiteral("GP_SELECT_F4500_POS_NOTICE"),
                              {Param(QStringLiteral("@FBCMCD"), gConfig.CompanyCode),
                               Param(QStringLiteral("@FBBUUT"), gConfig.StoreCode),
                               Param(QStringLiteral("@FBNUMB"), piOpt)});
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF673_Notice.FormShow Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("본사와 연결할 수 없어 공지사항을 볼 수 없습니다."), dtOK);
        return false;
    }
    EmbeddedWB1->clear();
    bool shown = true;
    if (!rows.IsEmpty()) {
        try {
            const QString url = PageUrl();
            // Thrown inside the try so that a missing site ends like a failed download: logged,
            // replaced by the short text and not confirmed.
            if (url.isEmpty())
                throw HttpGetError("no notice site is set (NoticeSite)");
            // The head office serves a terminal its own store's notices, asked with its key.
            const QByteArray page = DM->ROChannel ? DM->ROChannel->GetPage(url, kPageTimeoutMs)
                                                  : HttpGet(url, kPageTimeoutMs);
            EmbeddedWB1->setHtml(QString::fromUtf8(page));
        } catch (const std::exception& e) {
            // A page the staff never saw is not confirmed as read.
            UpdateLog(QStringLiteral("TF673_Notice.FormShow Error:") + QString::fromUtf8(e.what()));
            EmbeddedWB1->setPlainText(QStringLiteral("공지사항 페이지를 불러오지 못했습니다."));
            shown = false;
        }
    }
    if (shown) {
        // Has its own try because the page is already loaded by now; if the confirmation fails,
        // the notice can still be shown.
        try {
            DM->ServerProc(QStringLiteral("[GP_UPDATE_F4501_CNFM]"),
                           {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                            Param(QStringLiteral("@A_NUMB"), QString::number(piOpt)),
                            Param(QStringLiteral("@A_BUUT"), gConfig.StoreCode)});
        } catch (const std::exception& e) {
            UpdateLog(QStringLiteral("TF673_Notice.FormShow Error:") + QString::fromUtf8(e.what()));
        }
    }
    return true;
}

void ShowNotice(QWidget* parent, int number)
{
    TF673_Notice notice(parent);
    // The number must be set before Load, which uses it in the query, the page request and the
    // confirmation.
    notice.piOpt = number;
    if (notice.Load())
        ShowModal(&notice);
}
