// Renders every control in its states onto sheets, so the looks can be
// checked by eye: with KV_GALLERY_DIR set, each sheet is written there as a
// PNG file. Without it the sheets are still painted and checked for ink.
#include "ControlTestUtil.h"

#include "controls/TavroBack.h"
#include "controls/TavroImgBtn.h"
#include "controls/TavroMenuBtn.h"
#include "controls/TavroTable.h"
#include "controls/TavroTrnBtn.h"
#include "controls/TavroWaitTable.h"
#include "controls/TouchPictures.h"
#include "platform/CodePage.h"
#include "platform/TextHelpers.h"

#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>

using namespace ctl;

namespace {

// Each test fills one Sheet: add() creates a control in the next free cell and runs its setup at
// once, then render() shows the window, runs a last step such as a mouse press, and grabs the
// picture. The setups are lambdas that return lambdas, so a variant can apply the shared setup
// first and then change single properties. The tile tests put a FixedClock on this day before they
// make their controls, which keeps the times they work with the same in each run.
const QDate kDay(2024, 3, 5);

// A white sheet with cells in rows; each cell holds one control and a label.
class Sheet {
public:
    Sheet(const QString& name, QSize cell, int columns) : name_(name), cell_(cell), columns_(columns)
    {
        window_.setAutoFillBackground(true);
        QPalette pal = window_.palette();
        // This ground colour is repeated in hasInk(), and the two must change together, or an
        // empty sheet would count as painted.
        pal.setColor(QPalette::Window, QColor(236, 240, 244));
        window_.setPalette(pal);
        window_.setFont(TouchFont(12));
    }

    // Places a control made by `make` in the next cell; `after` runs once the
    // sheet shows (for presses).
    template <class T>
    T* add(const QString& label, std::function<void(T&)> make)
    {
        const int i = count_++;
        // Cells fill row by row, with 12 pixels between columns and 30 below each cell for the
        // label. With 120 x 60 cells in 5 columns, index 6 is column 1 of row 1 and lands at (142,
        // 100).
        const QPoint at((i % columns_) * (cell_.width() + 12) + 10, (i / columns_) * (cell_.height() + 30) + 10);
        // The window becomes the parent and deletes the control, so the returned pointer is valid
        // only as long as the Sheet.
        auto* control = new T(&window_);
        control->move(at);
        // The setup runs while the window is still hidden. Mouse presses therefore belong in the
        // function given to render().
        make(*control);
        auto* text = new QLabel(label, &window_);
        text->setFont(TouchFont(9));
        // The label is placed by the cell's height, not the control's, so labels stay in line even
        // under a control much smaller than its cell.
        text->setGeometry(at.x(), at.y() + cell_.height() + 4, cell_.width() + 10, 20);
        return control;
    }

    // Shows the sheet, runs `before`, grabs it and writes it when asked to.
    QImage render(const std::function<void()>& before = {})
    {
        // Rounds up to whole rows: 11 controls in 6 columns give (11 + 5) / 6 = 2.
        const int rows = (count_ + columns_ - 1) / columns_;
        window_.resize(columns_ * (cell_.width() + 12) + 10, rows * (cell_.height() + 30) + 10);
        // Child widgets made before this call appear with the window. One added later would stay
        // hidden until shown itself, so all add() calls come before render().
        window_.show();
        // A timeout does not fail the test, because grab() renders the widgets itself.
        [[maybe_unused]] bool exposed = QTest::qWaitForWindowExposed(&window_);
        // Runs after showing and directly before the grab, so a button pressed here is still down
        // in the picture.
        if (before)
            before();
        const QImage img = window_.grab().toImage();
        // An unset variable reads as an empty string, and then nothing is written.
        const QString dir = qEnvironmentVariable("KV_GALLERY_DIR");
        if (!dir.isEmpty()) {
            // Creates missing parent folders as well, and an existing folder is fine.
            QDir().mkpath(dir);
            img.save(QDir(dir).filePath(name_ + ".png"));
        }
        return img;
    }

private:
    QString name_;
    // Used for the layout only. Controls get their size from their own setup, so a setup has to
    // match the cell size given to the Sheet.
    QSize cell_;
    int columns_;
    // Number of cells taken so far, which is also the index of the next one.
    int count_ = 0;
    // Owns the controls and labels that add() creates.
    QWidget window_;
};

// True when at least one pixel differs from the ground. The colour must equal the one set in
// Sheet's constructor.
bool hasInk(const QImage& img)
{
    return !nonBackgroundBox(img.convertToFormat(QImage::Format_RGB32), QColor(236, 240, 244), img.rect()).isEmpty();
}

} // namespace

TEST(Gallery, TouchButtons)
{
    Sheet sheet("buttons", {120, 60}, 5);
    // Returns a setup function for one caption. The caption is captured by value because the inner
    // lambda is used after this call has returned.
    auto flat = [](const QString& caption) {
        return [caption](TTavroImgBtn& b) {
            b.resize(120, 60);
            b.setFont(TouchFont(14, true));
            b.SetCaption(caption);
        };
    };
    sheet.add<TTavroImgBtn>("flat up", flat("현  금"));
    // Builds the shared setup, applies it to this button and only then changes the state; the
    // other variants follow the same pattern.
    sheet.add<TTavroImgBtn>("flat down", [&](TTavroImgBtn& b) { flat("현  금")(b); b.SetDown(true); });
    // The pointer is kept because this button is pressed later, once the sheet shows.
    auto* pressedFlat = sheet.add<TTavroImgBtn>("flat pressed", flat("현  금"));
    sheet.add<TTavroImgBtn>("disabled", [&](TTavroImgBtn& b) { flat("현  금")(b); b.setEnabled(false); });
    sheet.add<TTavroImgBtn>("two lines, white", [&](TTavroImgBtn& b) {
        flat("카드/복합\r\n결제")(b);
        b.SetColorForeground(clWhite);
    });
    auto rounded = [](TColor colour, const QString& caption) {
        return [colour, caption](TTavroImgBtn& b) {
            // The pictures are made in exactly the cell size of this sheet, 120 x 60.
            const TFacePictures faces = RoundedFaces({120, 60}, colour);
            b.SetPictureOver(faces.over);
            b.SetPictureDown(faces.down);
            b.setFont(TouchFont(14, true));
            b.SetFontColor(clWhite);
            b.SetCaption(caption);
        };
    };
    sheet.add<TTavroImgBtn>("rounded up", rounded(0xC06020, "완  료"));
    sheet.add<TTavroImgBtn>("rounded down", [&](TTavroImgBtn& b) {
        rounded(0xC06020, "완  료")(b);
        b.SetGroupIndex(2001);
        b.SetDown(true);
    });
    auto* pressedRounded = sheet.add<TTavroImgBtn>("rounded pressed", rounded(0x2E8B57, "카  드"));
    sheet.add<TTavroTrnBtn>("text button", [](TTavroTrnBtn& b) {
        const TFacePictures faces = RoundedFaces({120, 60}, 0xE0E0E0);
        b.SetPictureOver(faces.over);
        b.SetPictureDown(faces.down);
        b.setFont(TouchFont(13));
        b.SetCaption("1층");
    });
    sheet.add<TTavroImgBtn>("page arrow", [](TTavroImgBtn& b) {
        const TFacePictures faces = ArrowFaces({120, 60}, 0xFDFDFD, 33023, true);
        b.SetPictureOver(faces.over);
        b.SetPictureDown(faces.down);
    });
    const QImage img = sheet.render([&] {
        // Only the press is sent here; the release waits until the picture is taken, so both
        // buttons are grabbed while held.
        QTest::mousePress(pressedFlat, Qt::LeftButton, {}, {5, 5});
        QTest::mousePress(pressedRounded, Qt::LeftButton, {}, {5, 5});
    });
    EXPECT_TRUE(hasInk(img));
    // Ends the press before the sheet and its buttons are destroyed.
    QTest::mouseRelease(pressedFlat, Qt::LeftButton, {}, {5, 5});
    QTest::mouseRelease(pressedRounded, Qt::LeftButton, {}, {5, 5});
}

TEST(Gallery, MenuButtons)
{
    Sheet sheet("menu_buttons", {90, 73}, 6);
    // Gives each item button the same colours and fonts, so the tiles differ only in name, price
    // and what a variant adds.
    auto item = [](const QString& name, int price) {
        return [name, price](TTavroMenuBtn& b) {
            b.resize(90, 73);
            b.SetColorForeground(16645629);
            b.SetColorLight(12698049);
            b.SetColorShadow(12698049);
            b.setFont(TouchFont(12, true));
            b.SetFontColor(64);
            b.SetFontPrice({TouchFont(10, true), ToQColor(clBlue)});
            b.SetFontStock({TouchFont(8, true), ToQColor(clBlue)});
            b.SetItemName(name);
            b.SetItemPrice(price);
        };
    };
    sheet.add<TTavroMenuBtn>("category", [](TTavroMenuBtn& b) {
        b.resize(90, 73);
        b.SetColorForeground(16645629);
        b.SetColorLight(8828895);
        b.SetColorShadow(6193304);
        b.setFont(TouchFont(12, true));
        b.SetCaption("커피류");
    });
    sheet.add<TTavroMenuBtn>("category down", [](TTavroMenuBtn& b) {
        b.resize(90, 73);
        b.SetColorForeground(16645629);
        b.SetColorLight(8828895);
        b.SetColorShadow(6193304);
        b.setFont(TouchFont(12, true));
        b.SetCaption("베이커리");
        b.SetGroupIndex(1011);
        b.SetDown(true);
    });
    sheet.add<TTavroMenuBtn>("name + price", item("아메리카노", 4500));
    // Same name and price as the tile before it, so the two pictures show just the effect of the
    // press.
    auto* pressed = sheet.add<TTavroMenuBtn>("pressed", item("아메리카노", 4500));
    // A Hangul syllable takes two bytes in CP949, so this name of 7 syllables is 14 bytes long and
    // exceeds the 10 given to SplitString.
    sheet.add<TTavroMenuBtn>("two lines", item(SplitString(CodePage::toCp949("카페라떼아이스"), 10), 5500));
    sheet.add<TTavroMenuBtn>("counts 12 / 3", [&](TTavroMenuBtn& b) {
        item("소보로빵", 1800)(b);
        b.SetItemExtraCount(12);
        b.SetItemSaledCount(3);
    });
    sheet.add<TTavroMenuBtn>("name only", [&](TTavroMenuBtn& b) {
        item("크루아상", 3200)(b);
        b.SetItemPriceMode(-1);
    });
    sheet.add<TTavroMenuBtn>("price 2 is 0", [&](TTavroMenuBtn& b) {
        item("녹차", 3000)(b);
        // Selects the second price, which item() never sets, so it is shown with its initial
        // value.
        b.SetItemPriceMode(1);
    });
    sheet.add<TTavroMenuBtn>("disabled", [&](TTavroMenuBtn& b) {
        item("케이크", 28000)(b);
        b.setEnabled(false);
    });
    sheet.add<TTavroMenuBtn>("rounded", [&](TTavroMenuBtn& b) {
        item("딸기라떼", 6000)(b);
        const TFacePictures faces = RoundedFaces({90, 73}, 0xF4F7FB);
        b.SetPictureOver(faces.over);
        b.SetPictureDown(faces.down);
    });
    sheet.add<TTavroMenuBtn>("previous page", [](TTavroMenuBtn& b) {
        const TFacePictures faces = ArrowFaces({90, 73}, 0xFDFDFD, 33023, false);
        b.SetPictureOver(faces.over);
        b.SetPictureDown(faces.down);
    });
    const QImage img = sheet.render([&] { QTest::mousePress(pressed, Qt::LeftButton, {}, {5, 5}); });
    EXPECT_TRUE(hasInk(img));
    QTest::mouseRelease(pressed, Qt::LeftButton, {}, {5, 5});
}

TEST(Gallery, BackgroundPanels)
{
    Sheet sheet("back", {200, 100}, 4);
    // The empty setup leaves the panel as its constructor made it.
    sheet.add<TTavroBack>("initial colours", [](TTavroBack&) {});
    sheet.add<TTavroBack>("dialog colours", [](TTavroBack& b) { b.SetFormColors(); });
    sheet.add<TTavroBack>("disabled", [](TTavroBack& b) { b.setEnabled(false); });
    // An extreme size, to see how the frame is painted when there is hardly any room for it.
    sheet.add<TTavroBack>("8 x 8", [](TTavroBack& b) { b.resize(8, 8); });
    EXPECT_TRUE(hasInk(sheet.render()));
}

TEST(Gallery, WaitingOrderTiles)
{
    // Has to exist before the tiles and live until render() is done, so it is declared first.
    FixedClock clock(QDateTime(kDay, QTime(12, 40)));
    Sheet sheet("wait_tiles", {214, 151}, 3);
    auto tile = [](int no) {
        return [no](TTavroWaitTable& t) {
            t.resize(214, 151);
            t.SetTitleHeight(35);
            t.SetTitleFontSize(18);
            t.SetNameFontSize(18);
            QFont f = TouchFont(1);
            t.setFont(f);
            t.SetColorBackground(clWhite);
            t.SetColorBackUsing(clWhite);
            t.SetColorBackSelect(clWhite);
            t.SetColorTitleBack(clWhite);
            t.SetColorBorder(13684944);
            t.SetColorNameBox(13684944);
            t.SetPictureBack(WaitOrderIcon(26, 0x3867EF, false));
            t.SetPictureOn(WaitOrderIcon(26, 0x3867EF, true));
            t.TableNo = qint16(no);
            t.SetTableName(QStringLiteral(" 대기 - %1").arg(no));
            // Day zero of the classic date-time count, standing for a tile without an enter time.
            // held() replaces it.
            t.SetEnterTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
        };
    };
    // Starts from tile() and then overrides the border and the enter time, so the order of the
    // calls matters. Entered at 12:05 with the clock at 12:40, the order is 35 minutes old.
    auto held = [&](int no) {
        return [no, tile](TTavroWaitTable& t) {
            tile(no)(t);
            t.SetColorBorder(3696623);
            t.SetTableCustName("홍길동");
            t.SetEnterTime(QDateTime(kDay, QTime(12, 5)));
            t.SetBillAmount(23500);
            t.SetItemName("아메리카노");
        };
    };
    sheet.add<TTavroWaitTable>("free", tile(1));
    sheet.add<TTavroWaitTable>("held order", held(2));
    sheet.add<TTavroWaitTable>("state 1", [&](TTavroWaitTable& t) { held(3)(t); t.SetTableState(1); });
    sheet.add<TTavroWaitTable>("state 2", [&](TTavroWaitTable& t) { held(4)(t); t.SetTableState(2); });
    // Skips tile() on purpose: size, fonts and colours are the control's own, and only the data is
    // set.
    sheet.add<TTavroWaitTable>("initial values", [](TTavroWaitTable& t) {
        t.SetTableCustName("김");
        t.SetBillAmount(5000);
        t.SetEnterTime(QDateTime(kDay, QTime(11, 0)));
        t.SetItemName("빵");
    });
    sheet.add<TTavroWaitTable>("no outlines", [&](TTavroWaitTable& t) {
        held(6)(t);
        t.BorderBack = 0;
    });
    EXPECT_TRUE(hasInk(sheet.render()));
}

TEST(Gallery, TableTiles)
{
    FixedClock clock(QDateTime(kDay, QTime(13, 10)));
    Sheet sheet("table_tiles", {185, 150}, 5);
    auto table = [](const QString& name) {
        return [name](TTavroTable& t) {
            t.resize(185, 150);
            QFont f = TouchFont(1);
            t.setFont(f);
            t.HoldSelect = true;
            t.SetTableName(name);
        };
    };
    // An occupied table on top of table(): entered at 12:05 with the clock at 13:10, so 65 minutes
    // ago. The total of guests is set explicitly, 2 + 2 = 4.
    auto used = [&](const QString& name) {
        return [name, table](TTavroTable& t) {
            table(name)(t);
            t.SetTableState(1);
            t.SetBillAmount(48000);
            t.SetEnterTime(QDateTime(kDay, QTime(12, 5)));
            t.SetTableCustName("김철수");
            t.SetGuestCntMan(2);
            t.SetGuestCntWoman(2);
            t.SetGuestCntAll(4);
        };
    };
    sheet.add<TTavroTable>("free", table("1번"));
    sheet.add<TTavroTable>("in use", used("2번"));
    sheet.add<TTavroTable>("selected", [&](TTavroTable& t) { used("3번")(t); t.Select(true); });
    // Built on table() rather than used(), so it has a state but no bill, guests or enter time.
    sheet.add<TTavroTable>("booked", [&](TTavroTable& t) { table("4번")(t); t.SetTableState(3); });
    sheet.add<TTavroTable>("joined", [&](TTavroTable& t) {
        used("5번")(t);
        t.SetIsJoin(true);
        t.JoinNo = 2;
    });
    sheet.add<TTavroTable>("round", [&](TTavroTable& t) { used("6번")(t); t.SetTableType(1); });
    // Also starts from table() and sets only a bill and an enter time, 10 minutes before the fixed
    // clock.
    sheet.add<TTavroTable>("pack", [&](TTavroTable& t) {
        table("Pack - 1")(t);
        t.SetTableType(2);
        t.SetTableState(1);
        t.SetBillAmount(12000);
        t.SetEnterTime(QDateTime(kDay, QTime(13, 0)));
    });
    sheet.add<TTavroTable>("row outlines", [&](TTavroTable& t) { used("8번")(t); t.SetBorderExtra(1); });
    sheet.add<TTavroTable>("restaurant", [&](TTavroTable& t) {
        used("9번")(t);
        t.SetMemoFont(TouchFixedFont(9));
        t.SetMemoScrollBar(TScrollStyle::ssVertical);
        t.SetMemoTopSpace(60);
        t.SetMemoLeftSpace(2);
        t.SetMemoRightSpace(5);
        t.SetMemoTrim(19);
        t.SetMemoVisible(true);
        t.OrdAdd("김치찌개", 2);
        // A long name among short ones, to see how the order list deals with it.
        t.OrdAdd("가나다라마바사아자차카", 1);
        t.OrdAdd("공기밥", 3);
        // A fractional quantity, next to the whole ones above.
        t.OrdAdd("소주", 1.5);
    });
    sheet.add<TTavroTable>("disabled", [&](TTavroTable& t) { used("10번")(t); t.setEnabled(false); });
    EXPECT_TRUE(hasInk(sheet.render()));
}
