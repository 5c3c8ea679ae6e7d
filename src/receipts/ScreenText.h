#pragma once
// A printed line as a screen shows it: the printer's command sequences (the
// logo, the drawer pulse, the barcode's settings, type sizes, the cut) mean
// nothing on screen and are dropped whole, with their parameter bytes.
#include <QString>
#include <QStringList>

QString ScreenText(const QString& line);
// The lines as a screen shows them; a line that held only commands is left out.
QStringList ScreenLines(const QStringList& lines);
