/*
 * Loads a picture by its bare file name from the media folder, giving a null image when the name
 * is refused or loading fails.
 */
#include "controls/display/MediaPicture.h"

#include "platform/Log.h"

#include <QRegularExpression>

QString MediaFolder()
{
    return gsHomeDir + QStringLiteral("media/");
}

QImage MediaPicture(const QString& uri)
{
    static const QRegularExpression kPlainName(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*$"));
    if (!kPlainName.match(uri).hasMatch() || uri.contains(QStringLiteral("..")))
        return {};
    QImage picture;
    if (!picture.load(MediaFolder() + uri))
        return {};
    return picture;
}
