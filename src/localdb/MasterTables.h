#pragma once
// The layouts of the in-memory master tables of TDM (vtb_CMCD, vtb_ITK1,
// vtb_ITK2, vtb_ITM, vtb_PtnM, vtb_PtnD, vtb_SetGrp, vtb_SetDtl, vtb_OPOM,
// vtb_OPOD, vtb_evt_coupon, vtb_CKST), of the set-menu work copy vtb_SetGp and
// of the gift certificates of the sale, VTB_F4400: fields, sizes and sort
// orders. Text sizes count CP949 bytes, as the printers and the head office
// measure them.
class TDM;

// Defines the fields and sort orders; called once by TDM's constructor while
// the tables are still closed.
void DefineMasterTables(TDM& dm);

// The keys by which the sale screen, the engine and the tickets look rows up
// (TVirtualTable::Locate field lists).
namespace MasterKeys {
inline constexpr const char* kCommonCode = "CDGUCD;CDSSCD";   // vtb_CMCD: group, code
inline constexpr const char* kSubGroup = "MKMKID";            // vtb_ITK2
inline constexpr const char* kItemCode = "IMITNB";            // vtb_ITM
inline constexpr const char* kItemBarcode = "IMBAR";          // vtb_ITM
inline constexpr const char* kEventItem = "NDITNB;NDFLAG";    // vtb_OPOD
inline constexpr const char* kEvent = "NHSEQ";                // vtb_OPOM
inline constexpr const char* kPattern = "DPSEQ";              // vtb_PtnM
} // namespace MasterKeys
