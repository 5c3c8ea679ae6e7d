/*
 * Maps a request path to a file in two stages: the text of the path is checked first, then the
 * file system resolves it and the result must still lie under the site folder's own resolved path.
 * The content type is a separate lookup by suffix.
 */
#include "SiteFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

std::optional<QString> SiteFile(const QString& siteFolder, const std::string& requestPath)
{
    if (requestPath.empty() || requestPath.front() != '/' || requestPath.find('\0') != std::string::npos)
        return std::nullopt;
    const QString relative = QString::fromStdString(requestPath.substr(1));
    if (relative.isEmpty() || relative.contains(u'\\') || QDir::isAbsolutePath(relative))
        return std::nullopt;
    // The split keeps empty parts, so "a//b" and "a/" are refused as well as a second leading
    // slash.
    for (const QString& step : relative.split(u'/')) {
        if (step.isEmpty() || step == u'.' || step == QStringLiteral(".."))
            return std::nullopt;
    }

    const QString root = QFileInfo(siteFolder).canonicalFilePath();
    if (root.isEmpty())
        return std::nullopt;
    const QFileInfo file(root + u'/' + relative);
    const QString target = file.canonicalFilePath();   // links resolved; empty when missing
    // The slash after root matters: with root "/srv/site", the target "/srv/site2/x" would pass a
    // bare prefix test.
    if (target.isEmpty() || !target.startsWith(root + u'/') || !QFileInfo(target).isFile())
        return std::nullopt;
    return target;
}

const char* SiteContentType(const QString& filePath)
{
    static const QHash<QString, const char*> types = {
        {QStringLiteral("html"), "text/html; charset=utf-8"}, {QStringLiteral("htm"), "text/html; charset=utf-8"},
        {QStringLiteral("txt"), "text/plain; charset=utf-8"}, {QStringLiteral("sql"), "text/plain; charset=utf-8"},
        {QStringLiteral("ini"), "text/plain; charset=utf-8"}, {QStringLiteral("json"), "application/json"},
        {QStringLiteral("xml"), "application/xml"},           {QStringLiteral("png"), "image/png"},
        {QStringLiteral("jpg"), "image/jpeg"},                {QStringLiteral("jpeg"), "image/jpeg"},
        {QStringLiteral("gif"), "image/gif"},                 {QStringLiteral("bmp"), "image/bmp"},
        {QStringLiteral("svg"), "image/svg+xml"},
    };
    // Only the text after the last dot counts, in lower case: "LOGO.PNG" looks up "png".
    return types.value(QFileInfo(filePath).suffix().toLower(), "application/octet-stream");
}
