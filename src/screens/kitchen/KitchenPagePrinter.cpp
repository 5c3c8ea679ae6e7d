/*
 * Draws a kitchen ticket as text lines on a system printer or into a PDF file. PrintPage first
 * settles the target through Choose, then has Written turn the ticket into the lines to draw, and
 * sets them one below the other, with a new page at a cut or when the page is full. Failures are
 * thrown as std::runtime_error, so a normal return means the painter started and ended without
 * error.
 */
#include "screens/kitchen/KitchenPagePrinter.h"

#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <stdexcept>

namespace {

// The escape character followed by the letter i. The hex escape ends there only because i is no
// hex digit; a letter from a to f in its place would be read as part of the number.
const QString kCut = QStringLiteral("\x1bi");

QFont PageFont(const TKitchenPageFont& font)
{
    QFont f(QStringLiteral("NanumGothicCoding"), font.points);
    // If the named font is not installed, the hint asks for another of fixed width, on which the
    // columns of a ticket depend.
    f.setStyleHint(QFont::Monospace);
    if (font.family == u"Korean1x2")
        f.setStretch(QFont::Condensed);
    return f;
}

// The next free file name of the folder: ticket-1.pdf, ticket-2.pdf, ...
QString NextPdf(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder))
        throw std::runtime_error("the folder " + folder.toStdString() + " cannot be made");
    // Takes the lowest free number, so gaps are filled: with ticket-1 and ticket-3 present the
    // next is ticket-2. Existing files are not chosen.
    for (int n = 1;; ++n) {
        const QString path = dir.filePath(QStringLiteral("ticket-%1.pdf").arg(n));
        if (!QFileInfo::exists(path))
            return path;
    }
}

void Choose(QPrinter& printer, int position)
{
    // Looked at before the printer list, so a position with a folder needs no printer behind it.
    const QString folder = qEnvironmentVariable(QStringLiteral("KV_PAGE_PRINTER_%1").arg(position).toLocal8Bit().constData());
    if (!folder.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(NextPdf(folder));
        return;
    }
    const QStringList names = QPrinterInfo::availablePrinterNames();
    // Positions count from 0: with two printers only 0 and 1 are accepted.
    if (position < 0 || position >= names.size())
        throw std::runtime_error("no system printer at position " + std::to_string(position));
    printer.setPrinterName(names.at(position));
}

// The lines a line-by-line ticket writes: a blank first, every line but the
// last, a cut as its mark (empty here: a new page) and a blank.
QStringList Written(const TKitchenPageFont& font, const QStringList& lines)
{
    if (!font.lineByLine)
        return lines + QStringList{QString()};
    QStringList out;
    if (lines.size() < 2)
        return out;
    if (!lines.first().contains(kCut))
        out << QStringLiteral(" ");
    // Stops before the last line. The lines A, cut, B, C come out as blank, A, cut, B; a line that
    // contains the mark among other text is reduced to the mark, which PrintPage compares for
    // equality.
    for (qsizetype k = 0; k + 1 < lines.size(); ++k)
        out << (lines[k].contains(kCut) ? kCut : lines[k]);
    return out;
}

} // namespace

void TKitchenPagePrinter::PrintPage(int position, const TKitchenPageFont& font, const QStringList& lines)
{
    // Declared before the painter so that it outlives it, since the painter draws on it until it
    // is destroyed.
    QPrinter printer;
    Choose(printer, position);
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("the system printer at position " + std::to_string(position) + " cannot print");
    painter.setFont(PageFont(font));
    painter.setPen(Qt::black);
    // Measured for the printer, as its resolution differs from the screen's and screen metrics
    // would set the lines too close.
    const int step = QFontMetrics(painter.font(), &printer).lineSpacing();
    const int bottom = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    int y = step;
    for (const QString& line : Written(font, lines)) {
        // y is the baseline, so the first line starts one step down and one step is kept free
        // below the last. With a step of 50 and a height of 200 the lines stand at 50, 100 and
        // 150. A cut is used up by the page change, while a line that did not fit is drawn at the
        // top of the new page.
        if (line == kCut || y + step > bottom) {
            printer.newPage();
            y = step;
            if (line == kCut)
                continue;
        }
        painter.drawText(0, y, line);
        y += step;
    }
    if (!painter.end())
        throw std::runtime_error("the system printer at position " + std::to_string(position) + " failed");
}
