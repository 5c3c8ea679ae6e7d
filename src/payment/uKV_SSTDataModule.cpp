/*
 * Defines the shared DMSST pointer and asks the installed pad for signatures.
 */
#include "payment/uKV_SSTDataModule.h"

#include "payment/SignPad.h"

TDMSST* DMSST = nullptr;

bool TDMSST::GetSign(Currency acAmount, const QString& asCard, const QString& asMonth)
{
    ISignPad* pad = SignPad();
    // Without a pad the answer is false.
    return pad && pad->GetSign(acAmount, asCard, asMonth);
}
