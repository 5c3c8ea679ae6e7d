#include "controls/NumPad.h"

#include "controls/TavroImgBtn.h"
#include "platform/CodePage.h"
#include "controls/TouchPictures.h"
#include "platform/TextHelpers.h"

#include <QLineEdit>
#include <QPainter>
#include <QValidator>

#include <algorithm>

namespace NumPad {

namespace {

constexpr TColor kDigitFace = 0x604B3D;
constexpr TColor kKeyFace = 0x96877D;
constexpr TColor kOkFace = 0x578B2E;
constexpr TColor kCancelFace = 0x4A4A9A;

struct KeySpec {
    int tag;
    int column, row, rows;
    const char* face;   // drawn over the picture, the caption stays empty
    TColor colour;
};

// A key of the pad: the plain face, which the keys of one size and colour
// share, with the key's sign drawn over it as it is painted (a picture pair
// of its own per sign and pad cost megabytes over the windows with a pad).
// The sign is drawn as DialogFaces draws a text into a face.
class TPadKey : public TTavroImgBtn {
public:
    TPadKey(QWidget* parent, const QString& sign, int points) : TTavroImgBtn(parent), sign_(sign), points_(points) {}

protected:
    void PaintContent(QPainter& p, Look look) override
    {
        if (look != Look::Disabled && !(PictureOver().isNull() && PictureDown().isNull())) {
            p.save();
            p.setPen(Qt::white);
            p.setFont(TouchFont(points_, true));
            p.drawText(rect().adjusted(2, 2, -2, -2), Qt::AlignCenter, sign_);
            p.restore();
        }
        TTavroImgBtn::PaintContent(p, look);
    }

private:
    QString sign_;
    int points_;
};

} // namespace

QList<TTavroImgBtn*> Build(QWidget* parent, const QRect& area, const TMouseEvent& onMouseUp)
{
    static const KeySpec keys[] = {
        {7, 0, 0, 1, "7", kDigitFace},     {8, 1, 0, 1, "8", kDigitFace},
        {9, 2, 0, 1, "9", kDigitFace},     {tagOK, 3, 0, 2, "확인", kOkFace},
        {4, 0, 1, 1, "4", kDigitFace},     {5, 1, 1, 1, "5", kDigitFace},
        {6, 2, 1, 1, "6", kDigitFace},     {1, 0, 2, 1, "1", kDigitFace},
        {2, 1, 2, 1, "2", kDigitFace},     {3, 2, 2, 1, "3", kDigitFace},
        {tagCancel, 3, 2, 1, "취소", kCancelFace},
        {0, 0, 3, 1, "0", kDigitFace},     {tagClear, 1, 3, 1, "C", kKeyFace},
        {tagBack, 2, 3, 1, "←", kKeyFace}, {tagNext, 3, 3, 1, "→", kKeyFace},
    };
    constexpr int gap = 4;
    const int width = (area.width() - 3 * gap) / 4;
    const int height = (area.height() - 3 * gap) / 4;
    QList<TTavroImgBtn*> made;
    for (const KeySpec& k : keys) {
        auto* key = new TPadKey(parent, QString::fromUtf8(k.face), k.tag <= 9 ? 18 : 13);
        key->setObjectName(QStringLiteral("TavroImgBtn_%1").arg(k.tag));
        key->Tag = k.tag;
        const QSize size(width, k.rows * height + (k.rows - 1) * gap);
        const TFacePictures faces = DialogFaces(size, k.colour);
        key->SetPictureOver(faces.over);
        key->SetPictureDown(faces.down);
        key->setGeometry(QRect(QPoint(area.left() + k.column * (width + gap), area.top() + k.row * (height + gap)), size));
        key->OnMouseUp = onMouseUp;
        made << key;
    }
    return made;
}

TTavroImgBtn* Key(QWidget* parent, int tag)
{
    for (TTavroImgBtn* key : parent->findChildren<TTavroImgBtn*>())
        if (key->Tag == tag && key->objectName().startsWith(QLatin1String("TavroImgBtn_")))
            return key;
    return nullptr;
}

namespace {

void DeleteSelection(QLineEdit* edit)
{
    if (edit->hasSelectedText())
        edit->del();
}

} // namespace

bool EditKey(QLineEdit* edit, int tag)
{
    if (tag >= 0 && tag <= 9) {
        DeleteSelection(edit);
        QString text = edit->text() + QString::number(tag);
        int pos = int(text.size());
        // The pad types no more than the keyboard may.
        if (!edit->validator() || edit->validator()->validate(text, pos) != QValidator::Invalid)
            edit->setText(text);
        edit->end(false);
        return true;
    }
    if (tag == tagClear) {
        edit->setText(QStringLiteral("0"));
        edit->selectAll();
        return true;
    }
    if (tag == tagBack) {
        DeleteSelection(edit);
        const QByteArray bytes = CodePage::toCp949(edit->text());
        edit->setText(TrimString(bytes, quint16(std::max<qsizetype>(bytes.size() - 1, 0))));
        edit->end(false);
        return true;
    }
    return false;
}

} // namespace NumPad
