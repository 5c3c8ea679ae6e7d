#pragma once
// The layouts of the in-memory tables of the bill: the header vtb_MST, the
// lines vtb_DTL and their set-aside copies vtb_PRT (part payment) and vtb_DSV
// (discount work copy), the payment rows vtb_SST and vtb_ticket, the kitchen
// memos vtb_MMO, the applied patterns vtb_DCM with their line shares vtb_DCD,
// the delivery header vtb_ORD and the last stored sale vtb_preMST. Text sizes
// count characters; a longer text is cut to the size.
class TDM;

// Defines the fields and sort orders; called once by TDM's constructor while
// the tables are still closed.
void DefineSaleTables(TDM& dm);
