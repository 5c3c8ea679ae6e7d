// The KOCES signature pad simulator: see KocesSimulator.h.
#include "KocesSimulator.h"

#include "../vansim/VanSimulator.h"

#include <cstring>

KV_SIM_ENTRY int sign_callA(int /*port*/, int /*baud*/, const char* amount, char* pn, char* sign, char* hash,
                            const char* /*bmpName*/)
{
    if (!amount || !pn || !sign || !hash)
        return -3;
    if (std::strcmp(amount, kKocesPadCancelAmount) == 0)
        return -5;
    std::memcpy(pn, "KOCESPAD00000001", 16);
    std::memset(sign, 'S', 64);
    std::memcpy(hash, "00000000000000000000000000000000", 32);
    return 64;
}

// Entries the till takes from the library but never calls.
KV_SIM_ENTRY int keypad_callA() { return -1; }
KV_SIM_ENTRY int set_signpadA() { return 0; }
