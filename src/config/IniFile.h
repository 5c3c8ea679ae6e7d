#pragma once
// The terminal's ini file, KV_ROVPos.ini in the home folder: where the head
// office, the local database, the update site and the main terminal are, who
// the terminal is, and a few values of the day. TCM's InitConnection,
// LoadConnection, SaveConnection, SaveRPos and SaveCntCnf (IniFile.cpp) keep it.
//
//   [SYSTEM]    SIP SPO CIP CIV LIP LDB LID LPW LVR CNT UPU UPP TTP TIP TPT TKY UPK
//               (and PDT, which only the version check reads and writes)
//   [COMPANY]   CCD SCD PID
//   [OPERATION] AVN CTC STD VZT RFT WTH
//
// Texts are kept enciphered by Encrypt under SystemCipherKey(), except TIP (the
// main terminal's address), UPK (the update-signing public key, base64) and
// WTH (the weather, one character). Numbers are decimal, flags "1" or "0".
//
// Reading (LoadConnection): a missing key reads its default: the empty text,
// 0, false, except TIP "127.0.0.1", TPT 20307 and WTH "0". A number that is not
// a whole number, or does not fit its field (8 bits for LVR, TTP, AVN; 16 for
// CIV; 32 for the others), reads as that default too; a flag is true for any
// whole number but 0, else false. An empty WTH reads as "0", a longer one as
// its first character. A text that can't be deciphered (another installation's
// cipher key, a damaged value) reads as the empty text; one log line per reading
// names the keys, never the values.
//
// Writing: each operation reads the file as it stands, sets its own keys and
// replaces the whole file at once, owner-only: all of its keys reach the file
// or none; every other section, key and line stays as it was.
//
// Errors: InitConnection, LoadConnection, SaveConnection and SaveCntCnf log
// them ("TCM.<Method> Error:" + message) and return false; SaveRPos throws them
// (std::exception) to its caller.
#include <QString>

inline constexpr char kIniFileName[] = "KV_ROVPos.ini";
// The sibling sale program's ini file, written by TCM::SaveRPos.
inline constexpr char kRPosIniFileName[] = "KV_RPOS.ini";

// Full path of the terminal's ini file; set by TCM::InitConnection, empty before.
extern QString gIniFile;
