#include "receipts/KitchenMerge.h"

#include "platform/TextHelpers.h"

#include <algorithm>

namespace {

QString ParentCode(const TKitchenOrder& order, const TKitchenLine& line)
{
    if (line.parentId >= 1)
        for (const TKitchenLine& p : order.parents)
            if (p.itemIdx == line.parentId)
                return p.code;
    return line.code;
}

} // namespace

bool TMergedLine::SameAs(const TMergedLine& o) const
{
    return group == o.group && code == o.code && printer == o.printer && cookType == o.cookType && state == o.state
        && parent == o.parent;
}

void TKitchenMergeBuffer::Add(TMergedLine row)
{
    for (TMergedLine& r : rows_)
        if (r.SameAs(row)) {
            r.qty += row.qty;
            r.amount += row.amount;
            return;
        }
    rows_.push_back(std::move(row));
}

std::vector<TMergedLine> TKitchenMergeBuffer::Rows() const
{
    std::vector<TMergedLine> rows = rows_;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TMergedLine& a, const TMergedLine& b) { return a.group < b.group; });
    return rows;
}

namespace KitchenMerge {

TMergedLine Row(const TKitchenOrder& order, const TKitchenLine& line, const QString& state, int printer, int group,
                bool restaurant)
{
    TMergedLine row;
    row.code = line.code;
    row.parent = ParentCode(order, line);
    row.name = row.parent != line.code ? QStringLiteral(" -") + strPadR(line.name, 25)
                                       : strPadR(line.name, restaurant ? 27 : 31);
    row.cookType = line.cookType;
    row.state = state;
    row.group = group;
    row.printer = printer;
    row.qty = line.qty;
    row.amount = line.amount;
    row.memos = line.memos;
    row.courseBreak = line.courseBreak;
    return row;
}

QString Quantity(const TMergedLine& row)
{
    return strPadL(IntCmStr(Currency::fromDouble(row.state == u"취소" ? -row.qty : row.qty)), 4);
}

void AddDetails(QStringList& out, const TMergedLine& row)
{
    if (!row.cookType.isEmpty())
        out << QStringLiteral("  *** ") + row.cookType;
    if (!row.memos.isEmpty())
        out << QStringLiteral("  *메모 : ") + row.memos.join(u',');
}

} // namespace KitchenMerge
