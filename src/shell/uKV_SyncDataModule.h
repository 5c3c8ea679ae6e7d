#pragma once
// TSYNCDM: the synchronisation module. It is created and freed with the other
// data modules and has no behaviour of its own.
class TSYNCDM {};

extern TSYNCDM* SYNCDM;
