#pragma once
// TDMSST: the card-network data module (approval requests of each network).
// One instance, DMSST, created after TDM, TDMU and TSYNCDM.
class TDMSST {};

extern TDMSST* DMSST;
