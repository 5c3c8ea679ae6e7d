#pragma once
// The member's grade as the member panels show it: the grade's name, and the
// member's own point rate in parentheses when there is one.
#include <QString>

class TVirtualTable;

// From the current row of the bill header.
QString MemberClassText(TVirtualTable& mst);
