#pragma once
// The signature pad as the approval routines see it. The signature window
// (payment/ui/u605_Sign) implements it and installs itself at start-up; tests
// install a stand-in. With none installed no signature can be taken.
#include "platform/Currency.h"

#include <QByteArray>
#include <QString>

class ISignPad {
public:
    virtual ~ISignPad() = default;
    // Shows the signature window for the amount; true when the customer signed.
    virtual bool GetSign(Currency amount, const QString& card, const QString& month) = 0;
    // The bytes of the last signature; flag is 1 when they are a signature.
    virtual QByteArray SignData(int& flag) = 0;
    // Writes the picture of the last signature to file; false when it could not.
    virtual bool SignBmp(const QString& file) = 0;
    // Stops a pending pad request and forgets the signature.
    virtual void CancelSign() = 0;
};

// The pad in use, or null.
ISignPad* SignPad();
// Installs (or with nullptr removes) the pad; the caller keeps ownership.
void InstallSignPad(ISignPad* pad);
