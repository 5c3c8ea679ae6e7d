#pragma once
// The staff procedures that work with passwords: the stored verifier is
// checked against a password, which SQL cannot do, so they are native
// procedures. Neither ever answers with a verifier, logs a password or keeps
// one.
//
// GP_SELECT_F0050_POS_LOGIN (A_CMCD, A_STCD, A_USER, A_PWD, A_BAR) answers
// the staff member of that company and store whom the login names, as one
// row (UICMCD, UIADNB, UIBUUT, UIBAR, UIPUSR, the eleven right flags with NULL
// as 0, ABNAME, CDNAME), or no row:
//   - no barcode (A_BAR empty): the login id A_USER and the password A_PWD;
//   - a barcode and a password: the barcode and the password;
//   - a barcode alone (A_PWD empty): the barcode (the terminal lets only a
//     barcode-only login type send one).
// Of several staff members with the same id or barcode the first (by staff
// number) whose password holds answers.
//
// GP_UPDATE_F0050_POS_PASSWD (A_CMCD, A_STCD, A_USID, A_PASS, A_NWPW) answers
// one row with RESULT "OK" when a staff member of that company and store with
// login id A_USID has the password A_PASS and now has A_NWPW (not empty), else
// RESULT "NG".
//
// GP_UPDATE_F0050_POS_UNLOCK (A_CMCD, A_STCD, A_USER, A_MGR, A_MGRPWD)
// answers one row with RESULT "OK" when A_MGR is the login id of a manager
// (the M right) of that company and store whose password is A_MGRPWD: the
// staff member with login id A_USER (by id and by barcode) is then let try
// again at every terminal (PasswordAttempts.h). Else RESULT "NG". The
// manager's password is held like every other.

// The procedures' names.
inline constexpr char StaffLoginProcedure[] = "GP_SELECT_F0050_POS_LOGIN";
inline constexpr char StaffPasswordProcedure[] = "GP_UPDATE_F0050_POS_PASSWD";
inline constexpr char StaffUnlockProcedure[] = "GP_UPDATE_F0050_POS_UNLOCK";

// Registers the procedures with the procedure runner.
void RegisterStaffPasswords();
