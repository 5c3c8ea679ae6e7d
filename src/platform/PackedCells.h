#pragma once
// The cells of a stored TVirtualTable row, packed into one block: per cell a
// tag byte and only the bytes its value needs (null and Boolean in the tag,
// whole numbers and money in 1, 4 or 8 bytes, text as Latin-1 when it fits).
// The item master holds tens of thousands of rows of some sixty cells; as
// variants each row took about 5 KB, packed it takes a fraction of that.
//
// A read unpacks one cell; the offset of every eighth cell is kept, so a read
// walks at most seven cells. UTF-16 text lies at an even offset, so that it
// can be read in place. Values come back exactly as they were packed
// (a null QString stays null, a double keeps its bits, a QDateTime is the same
// object copied). Private to TVirtualTable's implementation.
#include "platform/FieldValue.h"

#include <QLatin1String>
#include <QStringView>

#include <cstddef>
#include <vector>

class TPackedCells {
public:
    TPackedCells() = default;
    explicit TPackedCells(const std::vector<TFieldValue>& cells);
    ~TPackedCells();
    TPackedCells(TPackedCells&& other) noexcept;
    TPackedCells& operator=(TPackedCells&& other) noexcept;
    TPackedCells(const TPackedCells&) = delete;
    TPackedCells& operator=(const TPackedCells&) = delete;

    std::size_t size() const;
    TFieldValue operator[](std::size_t index) const; // index < size()
    std::vector<TFieldValue> Unpack() const;

    // The text of a cell read in place, for searches that would otherwise make
    // a QString of every row: Latin-1 or UTF-16; both empty for a cell that
    // holds no text or a null one.
    struct TextView {
        bool wide = false;
        QLatin1String latin1;
        QStringView utf16;
    };
    TextView Text(std::size_t index) const;

private:
    void release();

    std::byte* m_block = nullptr; // count, checkpoints, cells; null when there are no cells
};
