/*
 * Nine fixed rows are built once in the constructor and refilled from the promotion tables at each
 * show, so one instance can be shown repeatedly with fresh data. Widgets are created under
 * numbered names, then looked up by those names into parallel arrays, and from there on a row is
 * addressed by its index alone. A tap runs from the button's handler through the highlighting of
 * the rows to the stored number and the modal result. Failures while matching or filling are
 * logged and reported as false rather than thrown to the caller.
 */
#include "screens/sale/dialogs/u672_ChooseM.h"

#include "controls/TavroBack.h"
#include "controls/TouchPictures.h"
#include "engine/uKV_DataModule.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"

#include <QLabel>
#include <QShowEvent>

#include <exception>
#include <stdexcept>

namespace {

// A row panel's face colour.
void SetPanelColour(QWidget* panel, TColor colour)
{
    // The palette is copied, changed and set back, since a widget's own palette is read-only. The
    // colour shows only on widgets with autoFillBackground on, as the constructor sets for the
    // heading and each row's text panel.
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, ToQColor(colour));
    panel->setPalette(pal);
}

} // namespace

TF672_ChooseM::TF672_ChooseM(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F672_ChooseM"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(656, 500);
    TavroBack1 = MakeDialogBack(this);

    auto* heading = new QWidget(TavroBack1);
    heading->setObjectName(QStringLiteral("img_Title"));
    heading->setGeometry(4, 4, 648, 48);
    heading->setAutoFillBackground(true);
    SetPanelColour(heading, TColor(0x5C3F29));
    lb_Title = MakeDialogTitle(heading, QStringLiteral("lb_Title"), QStringLiteral("메뉴 옵션"), QRect(14, 6, 300, 36));
    lb_Title->setStyleSheet(QStringLiteral("color: white;"));
    TavroTrnBtn3 = MakeCloseButton(heading, QStringLiteral("TavroTrnBtn3"), 605, 602, 4);
    TavroTrnBtn3->OnClick = [this](TTouchControl* Sender) { TavroTrnBtn3Click(Sender); };

    const TFacePictures up = RoundedFaces(QSize(150, 38), TColor(0x8A5A2E));
    const TFacePictures chosen = RoundedFaces(QSize(150, 38), TColor(0x2E8A3C));
    for (int n = 1; n <= kRows; ++n) {
        auto* row = new QWidget(TavroBack1);
        row->setObjectName(QStringLiteral("Panel%1").arg(n));
        // Rows stand 48 apart and are 46 high, leaving a gap of 2: row 1 starts at 57, row 9 at 57
        // + 48 * 8 = 441 and ends at 487, inside the height of 500.
        row->setGeometry(4, 57 + 48 * (n - 1), 648, 46);

        auto* button = new TTavroImgBtn(row);
        button->setObjectName(QStringLiteral("btn_Grp%1").arg(n));
        // Only a starting value: MatchBtns replaces it with the row number before the dialog can
        // be shown.
        button->Tag = 521;
        button->SetGroupIndex(12);
        button->SetAllowAllUp(true);
        button->SetPictureOver(up.over);
        button->SetPictureDown(chosen.down);
        button->SetFontColor(clWhite);
        button->setFont(TouchFont(12, true));
        button->move(4, 4);
        button->OnMouseUp = [this](TTouchControl* Sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            btn_Grp1MouseUp(Sender);
        };

        auto* panel = new QWidget(row);
        panel->setObjectName(QStringLiteral("pnl_Mnu%1").arg(n));
        panel->setGeometry(160, 2, 484, 42);
        panel->setAutoFillBackground(true);
        SetPanelColour(panel, clWhite);

        auto* label = new QLabel(panel);
        label->setObjectName(QStringLiteral("lb_Menu%1").arg(n));
        label->setGeometry(panel->rect().adjusted(6, 0, -6, 0));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QFont font = TouchFont(12, true);
        // The pixel size replaces the size that came with TouchFont, while its family and weight
        // stay.
        font.setPixelSize(16);
        label->setFont(font);
    }
    // Must come after the loop, because the lookup finds only widgets that already exist under
    // their names.
    MatchBtns();
}

// Fills the three arrays by searching below TavroBack1 for the names the constructor gave, so
// those names and the ones here must change together. Index i holds the widgets numbered i + 1:
// btn_Grp[0] is "btn_Grp1" with Tag 1.
bool TF672_ChooseM::MatchBtns()
{
    try {
        for (int i = 0; i < kRows; ++i) {
            const QString n = QString::number(i + 1);
            btn_Grp[i] = TavroBack1->findChild<TTavroImgBtn*>(QStringLiteral("btn_Grp") + n);
            pnl_Mnu[i] = TavroBack1->findChild<QWidget*>(QStringLiteral("pnl_Mnu") + n);
            lb_Menu[i] = TavroBack1->findChild<QLabel*>(QStringLiteral("lb_Menu") + n);
            if (!btn_Grp[i] || !pnl_Mnu[i] || !lb_Menu[i])
                throw std::runtime_error("row " + n.toStdString() + " is missing");
            btn_Grp[i]->Tag = i + 1;
        }
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF672_ChooseM.MatchBtns Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool TF672_ChooseM::SpreadMenuBtns()
{
    TVirtualTable& promotions = DM->vtb_OPOM;
    TVirtualTable& items = DM->vtb_OPOD;
    bool disabled = false;
    try {
        // Texts are cleared before anything is read, as rows past the last promotion get no new
        // text below and would otherwise keep the items of an earlier show.
        for (QLabel* label : lb_Menu)
            label->clear();
        promotions.SetFilter([](const TRecordView& row) { return row.AsBoolean(QStringLiteral("NHFLAG")); });
        promotions.SetFiltered(true);
        if (promotions.IsEmpty())
            return false;
        promotions.DisableControls();
        // Remembers that the controls are off, so that the handler below switches them on again
        // only when this call had switched them off.
        disabled = true;
        promotions.First();
        const int count = promotions.RecordCount();
        // Runs over all rows rather than the records: with 4 promotions, rows 5 to 9 get an empty
        // caption and HelpContext 0, which makes them dead to taps. Promotions beyond the ninth
        // are not shown.
        for (int i = 0; i < kRows; ++i) {
            if (i < count) {
                const int seq = promotions.FieldByName(QStringLiteral("NHSEQ")).AsInteger();
                btn_Grp[i]->SetCaption(promotions.FieldByName(QStringLiteral("NHBIGO")).AsString());
                btn_Grp[i]->HelpContext = seq;
                // seq is captured by value because the filter stays on the table after this pass
                // of the loop has ended.
                items.SetFilter([seq](const TRecordView& row) {
                    return row.AsInteger(QStringLiteral("NDSEQ")) == seq && !row.AsBoolean(QStringLiteral("NDFLAG"));
                });
                items.SetFiltered(true);
                QString names;
                for (items.First(); !items.Eof(); items.Next()) {
                    // The separator goes in before every name but the first, so two items read "A
                    // / B" and a promotion without items gives an empty text.
                    if (!names.isEmpty())
                        names += QStringLiteral(" / ");
                    names += items.FieldByName(QStringLiteral("NDNAME")).AsString();
                }
                lb_Menu[i]->setText(names);
            } else {
                btn_Grp[i]->SetCaption(QString());
                btn_Grp[i]->HelpContext = 0;
            }
            promotions.Next();
        }
        promotions.EnableControls();
        return true;
    } catch (const std::exception& e) {
        if (disabled)
            promotions.EnableControls();
        UpdateLog(QStringLiteral("TF672_ChooseM.SpreadMenuBtns Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

// Highlights the row whose Tag is aiTag and releases one that was down before. With row 1 down and
// row 3 tapped, row 1 turns white and row 3 takes the chosen colour. A tapped row without a
// caption fails the first test, so it is released too if the tap left it down.
bool TF672_ChooseM::UpOtherBtns(int aiTag)
{
    for (int i = 0; i < kRows; ++i) {
        TTavroImgBtn* button = btn_Grp[i];
        if (button->Tag == aiTag && !button->Caption().isEmpty()) {
            button->SetDown(true);
            Colour(i, kChosenColour);
        } else if (button->Down()) {
            button->SetDown(false);
            Colour(i, clWhite);
        }
    }
    return true;
}

void TF672_ChooseM::Colour(int row, TColor colour)
{
    SetPanelColour(pnl_Mnu[row], colour);
}

void TF672_ChooseM::btn_Grp1MouseUp(TTouchControl* Sender)
{
    auto* button = static_cast<TTavroImgBtn*>(Sender);
    UpOtherBtns(button->Tag);
    LogPress(this, button->Caption());
    if (button->Caption().isEmpty())
        return;
    // Stored before done, which ends the modal loop and lets the caller read it.
    piItemSeq = button->HelpContext;
    done(mrOk);
}

void TF672_ChooseM::TavroTrnBtn3Click(TTouchControl* Sender)
{
    LogPress(this, static_cast<TTavroTrnBtn*>(Sender)->Caption());
    done(mrCancel);
}

void TF672_ChooseM::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored; the list is then left as it is.
    if (event->spontaneous())
        return;
    SpreadMenuBtns();
    CentreOnOwner(this);
}
