/*
 * Tests the small HTML reader from parsing to drawing. A TSimpleHTML is itself the root node of
 * its tree, and its nodes change a THtmlCanvas through Prepare; Extend measures, Draw paints and
 * CollectLinks finds the link areas with the same font rules. The tests check the texts kept from
 * good and faulty sources, the decoding of characters and colours, and sizes worked out from font
 * metrics. The picture tests point the global home folder at a temporary one, or serve images
 * through a callback.
 */
#include "controls/display/SimpleHTML.h"

#include "platform/Log.h"

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The texts of the runs in drawing order.
void CollectRuns(const TSimpleHTMLNode& node, QStringList& runs)
{
    // Only a node without children gives a run, and one with no text, such as a line break, gives
    // none.
    if (!node.HasChildren()) {
        if (!node.Text.isEmpty())
            runs << node.Text;
        return;
    }
    for (int i = 0; i < node.ChildCount(); ++i)
        CollectRuns(*node.Children(i), runs);
}

QStringList Runs(const TSimpleHTML& doc)
{
    QStringList runs;
    CollectRuns(doc, runs);
    return runs;
}

// The runs are compared for invalid sources too, since what was built before the fault is kept.
struct ParseCase {
    const char* name;
    const char* source;
    bool valid;
    QStringList runs;
};

class SimpleHTMLParse : public testing::TestWithParam<ParseCase> {};

// A fault keeps the finished parts before it: "a < b" leaves "a ". An element still open at the
// end is lost with its content, so "<U>under" leaves nothing and "one<BR>two" leaves "one".
// Closing tags in the wrong order make the source invalid but keep both texts.
TEST_P(SimpleHTMLParse, KeepsWhatWasBuilt)
{
    const ParseCase& c = GetParam();
    TSimpleHTML doc(QString::fromUtf8(c.source));
    EXPECT_EQ(doc.IsValid, c.valid);
    EXPECT_EQ(Runs(doc), c.runs);
}

// Character codes are decoded in one pass: "&amp;lt;" becomes "&lt;" and is not read again.
// Unknown and hexadecimal ones stay as they are written without making the source invalid. The row
// names become test names, so they may hold only letters, digits and underscores and must differ.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimpleHTMLParse,
    testing::Values(
        ParseCase{"LoneLessThan", "a < b", false, {"a "}},
        ParseCase{"ThreeRuns", "<B>bold</B> plain <FONT COLOR=\"#F00\">red</FONT>", true, {"bold", " plain ", "red"}},
        ParseCase{"UnclosedBreak", "one<BR>two", false, {"one"}},
        ParseCase{"SelfClosedBreak", "one<BR/>two", true, {"one", "two"}},
        ParseCase{"ClosingOutOfOrder", "<B>x<I>y</B></I>", false, {"x", "y"}},
        ParseCase{"HyphenInAttribute", "<FONT data-x=\"1\">t</FONT>", false, {}},
        ParseCase{"AmpersandDecodedOnce", "&amp;lt;", true, {"&lt;"}},
        ParseCase{"DecimalReference", "&#65;", true, {"A"}},
        ParseCase{"HexReferenceStays", "&#x41;", true, {"&#x41;"}},
        ParseCase{"NoBreakSpace", "a&nbsp;b", true, {QStringLiteral("a\u00A0b")}},
        ParseCase{"UnknownEntityStays", "&Amp; &zz", true, {"&Amp; &zz"}},
        ParseCase{"Comment", "x<!-- a <b> -->y", true, {"x", "y"}},
        ParseCase{"OpenComment", "x<!-- never", false, {"x"}},
        ParseCase{"ElementLeftOpen", "<U>under", false, {}},
        ParseCase{"ClosingWithoutOpening", "x</B>", false, {"x"}},
        ParseCase{"WhiteSpaceKept", "  two  blanks  ", true, {"  two  blanks  "}},
        ParseCase{"UnquotedValue", "<FONT COLOR=red>r</FONT>", true, {"r"}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(SimpleHTML, AttributesAreDecodedAndFoundInAnyCase)
{
    // Covers single quotes, values without quotes and an attribute given twice under different
    // case, where the later value wins.
    TSimpleHTML doc(QStringLiteral("<a href='x&amp;y' Title=one title=two>t</a>"));
    ASSERT_TRUE(doc.IsValid);
    const TSimpleHTMLNode* a = doc.Children(0);
    EXPECT_EQ(a->TagName(), QStringLiteral("A"));
    EXPECT_EQ(a->Attributes(QStringLiteral("HREF")), QStringLiteral("x&y"));
    EXPECT_EQ(a->Attributes(QStringLiteral("title")), QStringLiteral("two"));
    EXPECT_FALSE(a->HasAttribute(QStringLiteral("ALT")));
}

struct CharCase {
    const char* code;
    bool ok;
    char16_t ch;
};

TEST(SimpleHTML, DecodeWebCharRows)
{
    // The code is what stands between "&" and ";". Names depend on case: "Dagger" and "dagger" are
    // two characters, and "AMP" is none. Numbers are decimal only, and 0 is refused.
    const CharCase cases[] = {
        {"", false, 0},      {"#", false, 0},     {"#0", false, 0},       {"#65", true, u'A'},
        {"#x41", false, 0},  {"amp", true, u'&'}, {"AMP", false, 0},      {"euro", true, u'\u20AC'},
        {"Dagger", true, u'\u2021'}, {"dagger", true, u'\u2020'}, {"apos", false, 0}, {"#54620", true, u'\uD55C'},
    };
    for (const CharCase& c : cases) {
        QChar out;
        EXPECT_EQ(DecodeWebChar(QString::fromUtf8(c.code), out), c.ok) << c.code;
        // The output is compared only on success; nothing is asked of it after a failure.
        if (c.ok) {
            EXPECT_EQ(out, QChar(c.ch)) << c.code;
        }
    }
}

TEST(SimpleHTML, DecodeWebColorRows)
{
    // No row names this colour, so getting it back shows that the fallback was used.
    const QColor def(1, 2, 3);
    // "#F00" is short for "#FF0000", while five digits are refused. After "$" the order is blue,
    // green, red, so "$FF0000" is pure blue.
    const struct {
        const char* text;
        QColor expected;
    } cases[] = {
        {"#F00", QColor(255, 0, 0)},   {"#00ff00", QColor(0, 255, 0)}, {"#12345", def},
        {"#GG0000", def},              {"$FF0000", QColor(0, 0, 255)}, {"$zz", def},
        {"navy", QColor(0, 0, 128)},   {"RED", QColor(255, 0, 0)},     {"Silver", QColor(192, 192, 192)},
        {"nosuch", def},               {"", def},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeWebColor(QString::fromUtf8(c.text), def), c.expected) << c.text;
}

TEST(SimpleHTML, FontSizeIsRelativeWithASign)
{
    // Starting from 10 points, "+2" gives 12 and "-3" gives 7, while "14" is taken as it stands. A
    // size that isn't a number leaves 10.
    const struct {
        const char* size;
        int points;
    } cases[] = {{"+2", 12}, {"-3", 7}, {"14", 14}, {"big", 10}};
    for (const auto& c : cases) {
        TSimpleHTML doc(QStringLiteral("<FONT SIZE=\"%1\">x</FONT>").arg(QLatin1String(c.size)));
        THtmlCanvas canvas;
        canvas.font.setPointSize(10);
        doc.Children(0)->Prepare(canvas);
        EXPECT_EQ(canvas.font.pointSize(), c.points) << c.size;
    }
}

TEST(SimpleHTML, ElementEffectsHoldOnlyInside)
{
    TSimpleHTML doc(QStringLiteral("<B><SUP>up</SUP></B>"));
    THtmlCanvas canvas;
    canvas.font.setPointSize(20);
    TSimpleHTMLNode* b = doc.Children(0);
    {
        // Puts the canvas back at the end of the block; without it the bold face and the raised
        // flag would carry on to later text.
        TCanvasRecall recall(canvas);
        b->Prepare(canvas);
        // Effects add up from the outside in, so the parent has to be prepared before its child:
        // bold comes from B, 14 points and the raised flag from SUP.
        b->Children(0)->Prepare(canvas);
        EXPECT_TRUE(canvas.font.bold());
        EXPECT_EQ(canvas.font.pointSize(), 14);
        EXPECT_TRUE(canvas.flags & THtmlCanvas::Raised);
    }
    EXPECT_FALSE(canvas.font.bold());
    EXPECT_EQ(canvas.font.pointSize(), 20);
    EXPECT_EQ(canvas.flags, 0u);
}

TEST(SimpleHTML, DrawsThreeRunsOnOneLineTheLastRed)
{
    TSimpleHTML doc(QStringLiteral("<B>bold</B> plain <FONT COLOR=\"#F00\">red</FONT>"));
    THtmlCanvas canvas;
    canvas.font.setPixelSize(20);
    // Measuring needs only the font; the painter is set later, for drawing.
    const QSize size = doc.Extend(canvas);
    QFont bold = canvas.font;
    bold.setBold(true);
    const QFontMetrics plain(canvas.font);
    // Each run is measured in its own font, so the width is right only if the bold face ends
    // before " plain ".
    EXPECT_EQ(size.width(),
              QFontMetrics(bold).horizontalAdvance(QStringLiteral("bold")) + plain.horizontalAdvance(QStringLiteral(" plain "))
                  + plain.horizontalAdvance(QStringLiteral("red")));
    EXPECT_EQ(size.height(), std::max(plain.height(), QFontMetrics(bold).height()));

    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    canvas.painter = &p;
    QRect rect(QPoint(0, 0), size);
    doc.Draw(canvas, rect);
    // The painter has to finish before the pixels are read and the image goes away.
    p.end();
    // The red word is the last run, so it starts its own width before the right edge.
    const int redStart = size.width() - plain.horizontalAdvance(QStringLiteral("red"));
    int redLeft = 0, redRight = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Only nearly pure red counts, which leaves out edge pixels blended with the white
            // ground.
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                ++(x < redStart ? redLeft : redRight);
        }
    }
    EXPECT_EQ(redLeft, 0);
    EXPECT_GT(redRight, 0);
}

TEST(SimpleHTML, LinksLieWhereTheyAreDrawn)
{
    TSimpleHTML doc(QStringLiteral("go <A HREF=\"first\">here</A> or <a href=\"second\">there</a>"));
    THtmlCanvas canvas;
    canvas.font.setPixelSize(20);
    const QFontMetrics fm(canvas.font);
    TSimpleLinks links;
    doc.CollectLinks(canvas, QRect(10, 0, 1000, 40), links);
    ASSERT_EQ(links.Count(), 2);
    EXPECT_EQ(links.Links(0), QStringLiteral("first"));
    EXPECT_EQ(links.Regions(0).left(), 10 + fm.horizontalAdvance(QStringLiteral("go ")));
    EXPECT_EQ(links.Regions(0).width(), fm.horizontalAdvance(QStringLiteral("here")));
    // The line is centred in the height of 40, so the area starts at half of what the font leaves
    // over.
    EXPECT_EQ(links.Regions(0).top(), (40 - fm.height()) / 2);
    // QRect::right() is the last column inside the area, hence the 1 before the text between the
    // links.
    EXPECT_EQ(links.Regions(1).left(), links.Regions(0).right() + 1 + fm.horizontalAdvance(QStringLiteral(" or ")));
    EXPECT_EQ(links.IndexOfLinkAt(links.Regions(1).center().x(), 20), 1);
    // The point lies on "go ", which belongs to no link.
    EXPECT_EQ(links.IndexOfLinkAt(11, 20), -1);
}

TEST(SimpleHTML, ImageCacheHashesIntoThirtyTwoBuckets)
{
    EXPECT_EQ(TImageCache::HashOf(QString()), 0u);
    // The first letter gives 97, which is shifted by two bits and combined with 98: 388 ^ 98 =
    // 486. Its low five bits give bucket 6.
    EXPECT_EQ(TImageCache::HashOf(QStringLiteral("ab")), (97u << 2) ^ 98u);
    EXPECT_EQ(TImageCache::BucketOf(QStringLiteral("ab")), int(((97u << 2) ^ 98u) & 31u));
    // A long name rotates the top bits round.
    const QString longName(40, QLatin1Char('z'));
    quint32 h = 0;
    for (int i = 0; i < 40; ++i)
        h = ((h << 2) | (h >> 30)) ^ 'z';
    EXPECT_EQ(TImageCache::HashOf(longName), h);

    TImageCache cache;
    QImage one(1, 1, QImage::Format_RGB32);
    QImage two(2, 2, QImage::Format_RGB32);
    cache.Add(QStringLiteral("a.png"), one);
    // The different widths tell the two entries apart: the cache itself treats names that differ
    // in case as different.
    cache.Add(QStringLiteral("A.png"), two);
    EXPECT_EQ(cache.ImageOf(QStringLiteral("a.png")).width(), 1);
    EXPECT_EQ(cache.ImageOf(QStringLiteral("A.png")).width(), 2);
    EXPECT_TRUE(cache.ImageOf(QStringLiteral("b.png")).isNull());
    cache.Clear();
    EXPECT_EQ(cache.Find(QStringLiteral("a.png")), nullptr);
}

class SimpleHTMLPictures : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // The home folder is global to the program, so it is put back after each test.
        savedHome = gsHomeDir;
        gsHomeDir = home.path() + QLatin1Char('/');
        QDir(home.path()).mkpath(QStringLiteral("media"));
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        ASSERT_TRUE(picture.save(home.filePath(QStringLiteral("media/logo.png"))));
        // This picture really exists, so the rows that point at it show a refusal and not merely a
        // missing file.
        ASSERT_TRUE(picture.save(home.filePath(QStringLiteral("outside.png"))));
    }
    void TearDown() override { gsHomeDir = savedHome; }

    QTemporaryDir home;
    QString savedHome;
};

TEST_F(SimpleHTMLPictures, OnlyPlainNamesInsideTheMediaFolderLoad)
{
    // A picture that doesn't load and has no stated size takes no room, so the document measures 0
    // by 0.
    const struct {
        QString src;
        QSize size;
    } cases[] = {
        {QStringLiteral("logo.png"), {8, 6}},
        {QStringLiteral("LOGO.PNG"), {0, 0}},   // a different file name on this system
        {QStringLiteral("../outside.png"), {0, 0}},
        {home.filePath(QStringLiteral("outside.png")), {0, 0}},
        {QStringLiteral("missing.png"), {0, 0}},
    };
    for (const auto& c : cases) {
        TSimpleHTML doc(QStringLiteral("<IMG SRC=\"%1\"/>").arg(c.src));
        THtmlCanvas canvas;
        EXPECT_EQ(doc.Extend(canvas), c.size) << c.src.toStdString();
    }
}

TEST_F(SimpleHTMLPictures, SizesAndSpacesOfAPicture)
{
    TSimpleHTML doc(QStringLiteral("<IMG SRC=logo.png WIDTH=20 HSPACE=3 VSPACE=1 />"));
    THtmlCanvas canvas;
    // The width is 20 plus 3 on both sides, and the height is the picture's own 6 plus 1 above and
    // below: WIDTH alone doesn't scale the height.
    EXPECT_EQ(doc.Extend(canvas), QSize(26, 8));
    TSimpleHTML missing(QStringLiteral("<IMG SRC=none.png WIDTH=5 HEIGHT=4 />"));
    // A picture that can't be loaded still takes up the size stated for it.
    EXPECT_EQ(missing.Extend(canvas), QSize(5, 4));
}

TEST_F(SimpleHTMLPictures, CallbacksServeThePictures)
{
    QStringList asked;
    TSimpleHTML doc(QStringLiteral("<IMG SRC=A.png /><IMG SRC=a.PNG />"), {},
                    [&](const QString& uri, QImage& picture) {
                        asked << uri;
                        picture = QImage(4, 3, QImage::Format_RGB32);
                    });
    THtmlCanvas canvas;
    // Two pictures 4 wide stand side by side. The second finds the first one's entry, so the
    // callback sees only the first spelling.
    EXPECT_EQ(doc.Extend(canvas), QSize(8, 3));
    EXPECT_EQ(asked, QStringList{QStringLiteral("A.png")});   // one cache entry for both
}

} // namespace
