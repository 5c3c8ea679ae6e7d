/*
 * Packs a row of field values into one heap block and reads single cells back without unpacking
 * the rest. The constructor runs the same Writer twice: first without a block to learn the size,
 * then into memory of exactly that size, noting checkpoints on the way. Reader must step over
 * exactly the bytes Writer produced, padding included, since a cell is found only by walking from
 * a checkpoint. Positions count from the start of the block. QDateTime cells are live objects,
 * which release destroys before it frees the memory.
 */
#include "platform/PackedCells.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

// Block: cell count (uint32), the offset of every eighth cell (uint32 each),
// then the cells. A QDateTime is copied into the block at its alignment.
static_assert(alignof(QDateTime) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

namespace {

// The order inside the Whole and Money groups matters: Writer::whole adds 1 or 2 to the narrowest
// tag to reach the wider ones. A new tag needs its case in both Reader::Skip and Reader::Cell.
enum Tag : std::uint8_t {
    Null,
    False,
    True,
    Whole8, Whole32, Whole64,  // qint64 by the bytes it needs
    Money8, Money32, Money64,  // Currency's raw value the same way
    Real,
    TextNull,                  // a null QString
    Latin1, Utf16,             // length, then 1 or 2 bytes per character
    When,
};

constexpr std::size_t kStride = 8; // cells between checkpoints

// One word for the count and one for each started group of eight cells: 9 cells need 1 + 16 / 8 =
// 3 words, 12 bytes.
std::size_t headerSize(std::size_t count)
{
    return sizeof(std::uint32_t) * (1 + (count + kStride - 1) / kStride);
}

// Rounds pos up to a multiple of T's alignment: for an alignment of 8, 13 becomes 16 and 16 stays
// 16. Aligning the offset is enough because the block itself starts at an address aligned for
// these types.
template <class T>
std::size_t aligned(std::size_t pos)
{
    constexpr std::size_t a = alignof(T);
    return (pos + a - 1) / a * a;
}

// A single character from 0x100 up sends the whole text to UTF-16. An empty text passes and is
// stored as Latin-1 of length 0.
bool fitsLatin1(const QString& s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x100; });
}

// Measures (no block) or writes the cells.
class Writer {
public:
    explicit Writer(std::byte* block, std::size_t pos) : m_block(block), m_pos(pos) {}

    std::size_t Pos() const { return m_pos; }

    void Cell(const TFieldValue& v)
    {
        std::visit([this](const auto& x) { put(x); }, v);
    }

private:
    void bytes(const void* p, std::size_t n)
    {
        // Without a block only the position moves, so the measuring pass and the writing pass
        // follow the same path and agree on the size.
        if (m_block)
            std::memcpy(m_block + m_pos, p, n);
        m_pos += n;
    }
    template <class T>
    void raw(T v)
    {
        bytes(&v, sizeof v);
    }
    void tag(Tag t) { raw(std::uint8_t(t)); }
    // Picks the narrowest signed width that holds v: 100 takes one byte after the tag, 1000 takes
    // four and 5000000000 takes eight.
    void whole(Tag narrowest, qint64 v)
    {
        if (v >= std::numeric_limits<std::int8_t>::min() && v <= std::numeric_limits<std::int8_t>::max()) {
            tag(narrowest);
            raw(std::int8_t(v));
        } else if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
            tag(Tag(narrowest + 1));
            raw(std::int32_t(v));
        } else {
            tag(Tag(narrowest + 2));
            raw(v);
        }
    }
    void length(std::size_t n)
    {
        // 0xFF is kept as the mark for a four-byte length, so 254 is stored in one byte and 255
        // already takes five.
        if (n < 0xFF) {
            raw(std::uint8_t(n));
        } else {
            raw(std::uint8_t(0xFF));
            raw(std::uint32_t(n));
        }
    }

    void put(std::monostate) { tag(Null); }
    void put(bool v) { tag(v ? True : False); }
    void put(qint64 v) { whole(Whole8, v); }
    void put(const Currency& v) { whole(Money8, v.raw()); }
    void put(double v)
    {
        tag(Real);
        raw(v);
    }
    void put(const QString& v)
    {
        if (v.isNull()) {
            tag(TextNull);
            return;
        }
        const std::size_t n = std::size_t(v.size());
        if (!fitsLatin1(v)) {
            tag(Utf16);
            length(n);
            // The padding comes after the length, and Reader has to align at the same point to
            // find the text.
            m_pos = aligned<QChar>(m_pos);
            bytes(v.constData(), n * sizeof(QChar));
            return;
        }
        tag(Latin1);
        length(n);
        if (m_block) {
            for (std::size_t i = 0; i < n; ++i)
                m_block[m_pos + i] = std::byte(v[qsizetype(i)].unicode());
        }
        m_pos += n;
    }
    void put(const QDateTime& v)
    {
        tag(When);
        m_pos = aligned<QDateTime>(m_pos);
        // Constructs a real copy inside the block, so its destructor has to be run later; freeing
        // the bytes alone would leak what it holds.
        if (m_block)
            new (m_block + m_pos) QDateTime(v);
        m_pos += sizeof(QDateTime);
    }

    std::byte* m_block;
    std::size_t m_pos;
};

// Walks the cells of a block from one cell on.
class Reader {
public:
    Reader(const std::byte* block, std::size_t pos) : m_block(block), m_pos(pos) {}

    void Skip()
    {
        // Reading the tag already moves past it, so the cases add only what follows the tag.
        switch (tag()) {
        case Null: case False: case True: case TextNull:
            return;
        case Whole8: case Money8:
            m_pos += 1;
            return;
        case Whole32: case Money32:
            m_pos += 4;
            return;
        case Whole64: case Money64: case Real:
            m_pos += 8;
            return;
        case Latin1:
            // length() moves m_pos past the length bytes itself. C++17 evaluates the right side of
            // += first, so the addition starts from the moved position.
            m_pos += length();
            return;
        case Utf16: {
            const std::size_t n = length();
            m_pos = aligned<QChar>(m_pos) + n * sizeof(QChar);
            return;
        }
        case When:
            m_pos = aligned<QDateTime>(m_pos) + sizeof(QDateTime);
            return;
        }
    }

    TFieldValue Cell()
    {
        switch (tag()) {
        case Null: return {};
        case False: return false;
        case True: return true;
        case Whole8: return qint64(raw<std::int8_t>());
        case Whole32: return qint64(raw<std::int32_t>());
        case Whole64: return raw<qint64>();
        case Money8: return Currency::fromRaw(raw<std::int8_t>());
        case Money32: return Currency::fromRaw(raw<std::int32_t>());
        case Money64: return Currency::fromRaw(raw<qint64>());
        case Real: return raw<double>();
        case TextNull: return QString();
        case Latin1: {
            const std::size_t n = length();
            const char* p = reinterpret_cast<const char*>(m_block + m_pos);
            m_pos += n;
            // Empty text must come back empty but not null, since a null QString has a tag of its
            // own.
            return n == 0 ? QStringLiteral("") : QString::fromLatin1(p, qsizetype(n));
        }
        case Utf16: {
            const QStringView text = utf16();
            return text.toString();
        }
        case When:
            return *when();
        }
        return {};
    }

    // The views point into the block, so they must not be used once the block is freed.
    TPackedCells::TextView Text()
    {
        switch (tag()) {
        case Latin1: {
            const std::size_t n = length();
            const char* p = reinterpret_cast<const char*>(m_block + m_pos);
            return {false, QLatin1String(p, qsizetype(n)), {}};
        }
        case Utf16:
            return {true, {}, utf16()};
        default:
            return {};
        }
    }

    // The QDateTime of the cell, when it is one (for its destruction).
    const QDateTime* DateTimeCell()
    {
        const std::size_t at = m_pos;
        // Looks at the tag without consuming it, because Skip reads the tag itself when the cell
        // is something else.
        if (Tag(std::uint8_t(m_block[at])) == When) {
            ++m_pos;
            return when();
        }
        Skip();
        return nullptr;
    }

private:
    template <class T>
    T raw()
    {
        T v;
        std::memcpy(&v, m_block + m_pos, sizeof v);
        m_pos += sizeof v;
        return v;
    }
    Tag tag() { return Tag(raw<std::uint8_t>()); }
    std::size_t length()
    {
        const std::uint8_t n = raw<std::uint8_t>();
        return n < 0xFF ? n : raw<std::uint32_t>();
    }
    QStringView utf16()
    {
        const std::size_t n = length();
        m_pos = aligned<QChar>(m_pos);
        const auto* p = reinterpret_cast<const QChar*>(m_block + m_pos);
        m_pos += n * sizeof(QChar);
        return QStringView(p, qsizetype(n));
    }
    const QDateTime* when()
    {
        m_pos = aligned<QDateTime>(m_pos);
        // std::launder is needed to reach the QDateTime constructed in this storage through a
        // pointer derived from raw bytes.
        const auto* v = std::launder(reinterpret_cast<const QDateTime*>(m_block + m_pos));
        m_pos += sizeof(QDateTime);
        return v;
    }

    const std::byte* m_block;
    std::size_t m_pos;
};

// The index counts four-byte words: word 0 is the cell count, and word 1 + k is the offset of cell
// 8 * k.
std::uint32_t word(const std::byte* block, std::size_t index)
{
    std::uint32_t v;
    std::memcpy(&v, block + index * sizeof v, sizeof v);
    return v;
}

// A reader at a cell: from its checkpoint, past the cells before it.
Reader readerAt(const std::byte* block, std::size_t index)
{
    // For cell 13 this reads word 2, the checkpoint of cell 8, and the loop then skips cells 8 to
    // 12.
    Reader cells(block, word(block, 1 + index / kStride));
    for (std::size_t i = index / kStride * kStride; i < index; ++i)
        cells.Skip();
    return cells;
}

} // namespace

TPackedCells::TPackedCells(const std::vector<TFieldValue>& cells)
{
    // A row without cells gets no block at all, and size() reports 0 for it.
    if (cells.empty())
        return;
    const std::size_t head = headerSize(cells.size());
    Writer measure(nullptr, head);
    for (const TFieldValue& v : cells)
        measure.Cell(v);

    m_block = static_cast<std::byte*>(::operator new(measure.Pos()));
    const std::uint32_t count = std::uint32_t(cells.size());
    std::memcpy(m_block, &count, sizeof count);
    Writer out(m_block, head);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i % kStride == 0) {
            // Taken before the cell is written, so the checkpoint points at the cell's tag, where
            // Reader starts.
            const std::uint32_t at = std::uint32_t(out.Pos());
            std::memcpy(m_block + sizeof at * (1 + i / kStride), &at, sizeof at);
        }
        out.Cell(cells[i]);
    }
}

TPackedCells::~TPackedCells()
{
    release();
}

// The source is left without a block, as an empty row, so only one object frees the memory.
TPackedCells::TPackedCells(TPackedCells&& other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}

TPackedCells& TPackedCells::operator=(TPackedCells&& other) noexcept
{
    if (this != &other) {
        release();
        m_block = std::exchange(other.m_block, nullptr);
    }
    return *this;
}

void TPackedCells::release()
{
    if (!m_block)
        return;
    const std::size_t count = size();
    Reader cells(m_block, headerSize(count));
    // Visits every cell, as the QDateTime objects can be found only by walking the tags, and has
    // to finish before the block is freed.
    for (std::size_t i = 0; i < count; ++i) {
        if (const QDateTime* v = cells.DateTimeCell())
            v->~QDateTime();
    }
    ::operator delete(m_block);
    m_block = nullptr;
}

std::size_t TPackedCells::size() const
{
    return m_block ? word(m_block, 0) : 0;
}

TFieldValue TPackedCells::operator[](std::size_t index) const
{
    return readerAt(m_block, index).Cell();
}

TPackedCells::TextView TPackedCells::Text(std::size_t index) const
{
    return readerAt(m_block, index).Text();
}

std::vector<TFieldValue> TPackedCells::Unpack() const
{
    std::vector<TFieldValue> values;
    const std::size_t count = size();
    values.reserve(count);
    // Reads straight through from the first cell and needs no checkpoints. Without a block the
    // count is 0, so this reader is never used.
    Reader cells(m_block, headerSize(count));
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(cells.Cell());
    return values;
}
