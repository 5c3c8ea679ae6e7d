#pragma once
// Where the settings screen's save puts gConfig: the local twin of the
// configuration row always, and the head office's row when the terminal is
// online. A save the head office did not take leaves a mark in the home
// folder ("config.unsent"); the next online start sends the local twin up
// before it reads the head office's row, so the change is not read over.
class TDM;

enum class TConfigStored {
    Nowhere,           // the local twin refused the row
    LocalAndOffice,    // both rows hold it
    LocalOnly,         // offline or refused by the head office: marked to go up
};

// Stores gConfig as above; each store logs its own failure.
TConfigStored StoreConfigRows(TDM& dm, bool online);

// The staff's message for a save's outcome.
const char* ConfigStoredMessage(TConfigStored stored);

// True when a change waits to go up to the head office.
bool ConfigUnsent();

// At an online start, before the head office's row is read: a marked change
// is read from the local twin and sent up, and the mark goes. False when it
// could not be sent (the mark stays, and the start should keep to the local
// row); true when nothing was marked or it went up.
bool SendUnsentConfig(TDM& dm);
