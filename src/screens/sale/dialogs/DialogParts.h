#pragma once
// Pieces the sale screen's small dialogs share: buttons that carry a code
// beside their caption, the dialog background, the close button, the
// placement on the owner and the click trail line.
#include "controls/TavroImgBtn.h"
#include "controls/TavroTrnBtn.h"
#include "controls/TouchPictures.h"

#include <QString>

class QDialog;
class QLabel;
class QRect;
class QWidget;
class TTavroBack;

// Buttons whose HelpKeyword holds the code that the caption stands for
// (a bell number, a dish's item code, a cook-state code, a staff number).
class TKeywordTrnBtn : public TTavroTrnBtn {
    Q_OBJECT
public:
    using TTavroTrnBtn::TTavroTrnBtn;
    QString HelpKeyword;
};

class TKeywordImgBtn : public TTavroImgBtn {
    Q_OBJECT
public:
    using TTavroImgBtn::TTavroImgBtn;
    QString HelpKeyword;
};

// The dialog's background panel, filling the whole window.
TTavroBack* MakeDialogBack(QDialog* dlg);

// A bold title label.
QLabel* MakeDialogTitle(QWidget* parent, const QString& name, const QString& text, const QRect& place);

// The round "X" close button without a caption.
TTavroTrnBtn* MakeCloseButton(QWidget* parent, const QString& name, int tag, int x, int y);

// Centres dlg on its owner, else on the main window.
void CentreOnOwner(QDialog* dlg);

// The click trail: the window's class name, a colon and the caption.
void LogPress(const QDialog* dlg, const QString& caption);
