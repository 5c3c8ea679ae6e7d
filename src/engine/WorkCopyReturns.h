#pragma once
// Where the last move of the discount work copy back to the bill put each
// row: a row whose ITEM_IDX another bill line still holds (the rest of its
// line) comes back under an index of its own.

// The bill's ITEM_IDX of the work-copy row that had `workCopyIdx`.
int ReturnedItemIdx(int workCopyIdx);
