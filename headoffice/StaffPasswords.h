#pragma once
// The staff password change as a procedure: the current password is checked
// against the stored verifier and the new one stored as a new verifier, which
// SQL cannot do, so it is a native procedure.
//
// GP_UPDATE_F0050_POS_PASSWD (A_CMCD, A_STCD, A_USID, A_PASS, A_NWPW) answers
// one row with RESULT "OK" when a staff member of that company and store with
// login id A_USID has the password A_PASS and now has A_NWPW (not empty), else
// RESULT "NG". Neither password is logged or stored.

// The procedure's name.
inline constexpr char StaffPasswordProcedure[] = "GP_UPDATE_F0050_POS_PASSWD";

// Registers the procedure with the procedure runner.
void RegisterStaffPasswords();
