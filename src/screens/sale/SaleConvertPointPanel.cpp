// The point-conversion panel: 포인트 변환 (708) slides it out beside the bill;
// its keys pay the current line with the member's points (601), undo that
// (602) and close the panel (603), through the page dispatcher.
#include "screens/sale/u601_Sale.h"

#include "controls/TavroImgBtn.h"

namespace {

constexpr int kOpenWidth = 271;

} // namespace

void TF601_Sale::BuildConvertPointPanel()
{
    const TMouseEvent up = [this](TTouchControl* s, Qt::MouseButton b, Qt::KeyboardModifiers k, int x, int y) {
        TavroMouseUp(s, b, k, x, y);
    };
    const struct {
        const char* name;
        int tag;
        const char* caption;
    } keys[] = {
        {"tib_ConvertPoint", 601, "포인트\r\n변  환"},
        {"TavroImgBtn86", 602, "취  소"},
        {"TavroImgBtn26", 603, "닫  기"},
    };
    int left = 4;
    for (const auto& k : keys) {
        TTavroImgBtn* b = CommandButton(pnl_ConvertPoint, QLatin1String(k.name), k.tag, QString::fromUtf8(k.caption),
                                        {left, 4, 85, pnl_ConvertPoint->height() - 8}, TColor(0x8A5A2E));
        b->OnMouseUp = up;
        left += 88;
    }
}

TF601_Sale::TRun TF601_Sale::ConvertPointCommand()
{
    // The dispatcher has closed the panels already: a press on an open panel
    // only closes it.
    if (pbConvertWasOpen)
        return TRun::Done;
    pbConvert = true;
    pnl_ConvertPoint->resize(kOpenWidth, pnl_ConvertPoint->height());
    pnl_ConvertPoint->raise();
    return TRun::Done;
}
