#pragma once
// The deductions page's edits show what the bill has booked of each
// deduction ("008", "014", "009"), without running their handlers: an edit
// emptied while its page was hidden shows the row that stayed.
class QWidget;

void ShowBookedDeductions(QWidget* saleScreen);
