#pragma once
// The store's staff for the user picker, the terminal's local copy of the
// staff table F0050, and the password change. The user picker and password
// window (staff/ui/u502_MngUsers) is their screen.
#include <QString>
#include <QVector>

// One user button of the picker.
struct TStaffEntry {
    QString name;      // ABNAME, the button's caption
    QString loginId;   // UIPUSR
    QString duty;      // CDNAME
};

// The picker shows at most this many staff, and only these are copied.
inline constexpr int kStaffButtons = 20;

// Online: the store's staff from the head office (GP_SELECT_F0050_POS_USERLIST_local),
// of which the first kStaffButtons are written into the local F0050 in one
// transaction, each row matched on its key (UICMCD, UIADNB): the head office's
// rights, names and password verifier (UIPPAS), UIPASS empty, UIBUUT the
// terminal's store. Local rows the head office no longer sends stay. Returns
// those entries. Throws on a channel or database failure; the local table is
// then unchanged.
QVector<TStaffEntry> RefreshStaffList();

// Offline: the first kStaffButtons rows of the local F0050, whatever company
// or store. Throws on a database failure.
QVector<TStaffEntry> LocalStaffList();

// Asks the head office (GP_UPDATE_F0050_POS_PASSWD) to change the password of
// the store's staff member with login id loginId from currentPassword to
// newPassword; true when it answers RESULT "OK". On success the local F0050
// rows of that login id in the terminal's company and store take a new
// verifier of newPassword at once (a local failure is logged: the next refresh
// renews it). Throws when the head office cannot be asked.
bool ChangeStaffPassword(const QString& loginId, const QString& currentPassword, const QString& newPassword);
