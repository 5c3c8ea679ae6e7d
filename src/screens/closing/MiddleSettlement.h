#pragma once
// The cashier hand-over of the sale screen and the table map: after the
// settlement right is checked, the drawer is counted and the middle
// settlement stored and printed (TF610_CountCash, mode 1); then a cashier
// logs in again before the sale goes on. False when refused or cancelled.
class QWidget;

bool RunMiddleSettlement(QWidget* parent);
