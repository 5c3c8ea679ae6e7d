#pragma once
// The pad of the approval tests: signs with the bytes and flag it is given,
// and counts its uses.
#include "payment/SignPad.h"

#include <QStringList>

class FakePad : public ISignPad {
public:
    bool GetSign(Currency, const QString&, const QString&) override
    {
        ++asked;
        return sign;
    }
    QByteArray SignData(int& f) override
    {
        f = flag;
        return data;
    }
    bool SignBmp(const QString& file) override
    {
        pictures << file;
        return true;
    }
    void CancelSign() override { ++cancelled; }

    bool sign = true;
    int flag = 1;
    QByteArray data = QByteArray(300, '\x5a');
    int asked = 0;
    int cancelled = 0;
    QStringList pictures;
};
