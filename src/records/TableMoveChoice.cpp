/*
 * Splits a stored order into lines that move and lines that stay, then tells for one discount
 * whether it follows the moved ones. ChooseLines widens the chosen numbers over parent and child
 * links until the set is stable, and DiscountGoesWithLines tests the two lists it returns. Neither
 * function changes its input.
 */
#include "records/TableMoveChoice.h"

#include <QSet>

#include <algorithm>

TLineChoice ChooseLines(const QList<TStoredLine>& source, const QList<int>& chosen)
{
    QSet<int> held;
    for (const TStoredLine& line : source)
        held.insert(line.itemIdx);
    QSet<int> moving;
    for (int idx : chosen)
        if (held.contains(idx))
            moving.insert(idx);
    // A chosen child brings its parent; every child follows its parent. Until
    // nothing more joins: an option may hang under a set component.
    for (bool grown = true; grown;) {
        grown = false;
        for (const TStoredLine& line : source) {
            const bool parentMoving = line.parentId != 0 && moving.contains(line.parentId);
            const bool joins = !moving.contains(line.itemIdx) && parentMoving;
            // A parent number that no source line has is not added, so lines sharing it do not
            // pull each other in.
            const bool bringsParent = line.parentId != 0 && moving.contains(line.itemIdx)
                                      && held.contains(line.parentId) && !parentMoving;
            if (joins)
                moving.insert(line.itemIdx);
            if (bringsParent)
                moving.insert(line.parentId);
            grown = grown || joins || bringsParent;
        }
    }
    TLineChoice choice;
    for (const TStoredLine& line : source)
        (moving.contains(line.itemIdx) ? choice.moved : choice.kept) << line;
    return choice;
}

bool DiscountGoesWithLines(const TLineChoice& choice, const TStoredDiscount& discount,
                           const std::function<bool(int, const QString&)>& patternItem)
{
    if (choice.allLines())
        return true;
    if (discount.kind != QLatin1String("1") || discount.itemList == 0)
        return false;
    const auto takes = [&](const TStoredLine& line) {
        return line.takesPatterns && patternItem(discount.patternSeq, line.itemCode);
    };
    // If lines A and B both take the pattern and only A moves, the discount stays.
    return std::any_of(choice.moved.begin(), choice.moved.end(), takes)
           && std::none_of(choice.kept.begin(), choice.kept.end(), takes);
}
