// Change notification of the in-memory table for the grids that show it.
#include "VirtualTableTestUtil.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace vttest;

TEST(VirtualTableSignals, PostAndMovesNotify)
{
    TVirtualTable t;
    openItems(t, {"A", "B"});
    QSignalSpy changed(&t, &TVirtualTable::changed);
    QSignalSpy scrolled(&t, &TVirtualTable::scrolled);

    t.Edit();
    t.FieldByName("QTY").SetAsInteger(3); // the edit buffer does not signal
    EXPECT_EQ(changed.count(), 0);
    t.Post();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(scrolled.count(), 0); // the cursor did not move

    t.First();
    EXPECT_EQ(scrolled.count(), 1);
    t.First(); // already there
    t.Prior();
    EXPECT_EQ(scrolled.count(), 1);
    t.Next();
    t.Next(); // at the end: no move
    EXPECT_EQ(scrolled.count(), 2);

    addItem(t, "C"); // a new row, the cursor on it
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(scrolled.count(), 3);
    t.Delete();
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(scrolled.count(), 4);
    t.SetFilter([](const TRecordView& r) { return r.AsString("CODE") == "A"; });
    t.SetFiltered(true);
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(scrolled.count(), 5);
    t.EmptyTable();
    EXPECT_EQ(changed.count(), 5);
    EXPECT_EQ(scrolled.count(), 6);
}

TEST(VirtualTableSignals, DisabledControlsBatchIntoOneEmission)
{
    TVirtualTable t;
    openItems(t, {"A", "B", "C"});
    QSignalSpy changed(&t, &TVirtualTable::changed);
    QSignalSpy scrolled(&t, &TVirtualTable::scrolled);
    int afterScrolls = 0;
    t.AfterScroll = [&](TVirtualTable&) { ++afterScrolls; };

    t.DisableControls();
    t.DisableControls(); // nested
    EXPECT_TRUE(t.ControlsDisabled());
    for (t.First(); !t.Eof(); t.Next()) {
        t.Edit();
        t.FieldByName("QTY").SetAsInteger(7);
        t.Post();
    }
    addItem(t, "D");
    t.EnableControls();
    EXPECT_TRUE(t.ControlsDisabled());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(scrolled.count(), 0);
    EXPECT_EQ(afterScrolls, 4); // events are not held back: First, Next, Next, the new row
    t.EnableControls();
    EXPECT_FALSE(t.ControlsDisabled());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(scrolled.count(), 1);

    t.DisableControls(); // nothing happens in between: nothing to emit
    t.RecordCount();
    t.EnableControls();
    t.EnableControls(); // one too many: harmless
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(scrolled.count(), 1);
    EXPECT_FALSE(t.ControlsDisabled());

    t.DisableControls(); // a move only
    t.First();
    t.EnableControls();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(scrolled.count(), 2);
}

TEST(VirtualTableSignals, AfterScrollRunsOncePerMoveAfterThePostEvents)
{
    TVirtualTable t;
    openItems(t, {"A", "B"});
    QStringList log;
    t.AfterScroll = [&](TVirtualTable& x) { log << "scroll " + current(x); };
    t.AfterPost = [&](TVirtualTable& x) { log << "post " + current(x); };
    t.AfterDelete = [&](TVirtualTable& x) { log << "delete " + current(x); };
    t.First();
    t.Locate("CODE", "B");
    t.Locate("CODE", "B"); // already there
    addItem(t, "C");
    t.First();
    t.Delete();
    EXPECT_EQ(log, QStringList({"scroll A", "scroll B", "post C", "scroll C", "scroll A", "delete B", "scroll B"}));
}
