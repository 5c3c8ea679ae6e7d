#pragma once
// Pictures named by notices: only a plain file name inside the home folder's
// media/ is read, so that text from the head office can never make the till
// open any other file. Anything else, a missing file or one that can't be
// read gives an empty picture.
#include <QImage>
#include <QString>

QString MediaFolder();   // gsHomeDir + "media/"
QImage MediaPicture(const QString& uri);
