#pragma once
// The membership discount's requests to the network and the payment rows
// around them (types "019" discount, "022" VIP discount), without a screen.
// Only the NICE network serves them.
#include "platform/Currency.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>

class TDM;

class TMembershipApproval {
public:
    // One request as TDM::RequestApproval takes it (acVat, month, original
    // approval and date as given; no signature; now).
    using TRequest = std::function<bool(qint8 kind, Currency amount, Currency vat, const QString& card,
                                        const QString& month, const QString& ogAvn, const QString& ogDt,
                                        const QString& pwd, const QString& tp, QString& msg)>;

    // Requests go to dm.RequestApproval unless a request is given.
    explicit TMembershipApproval(TDM& dm, TRequest request = {});

    // The configured network serves membership requests; else the staff are
    // told so (and nothing is sent).
    static bool NetworkServes();

    // What the bill's lines do after an approval.
    enum class TReturn { WithDiscount, WithoutDiscount, Stay };
    // Basis "1" asks request 11 for discountRequest, "2" request 13 for vip,
    // "3" both, the second whatever the first answered. When one half of "3"
    // alone was approved it is cancelled at once (12 or 14 for the last row)
    // and the membership rows are removed. The network's texts go to messages.
    TReturn Approve(QChar basis, const QString& card, const QString& gubun, Currency discountRequest, Currency vip,
                    QStringList& messages);

    // Cancels the payment row the cashier chose: "019" with request 12, "022"
    // with 14. Only an approved cancel removes the row and the cancellation
    // the network booked. False (and the reason in msg) otherwise.
    bool CancelChosenRow(QString& msg);

    // Forced rows for a discount taken on a backup terminal: the manager right
    // first; "019" of discount and/or "022" of vip by basis, the user and the
    // amounts logged. Written when every row of the basis was.
    enum class TForced { Refused, Written, Failed };
    TForced Forced(QChar basis, Currency discount, Currency vip);

private:
    bool Ask(qint8 kind, Currency amount, const QString& card, const QString& gubun, QString& msg);
    bool CancelCurrent(QString& msg);
    void RemoveMembershipRows();
    TDM& dm_;
    TRequest request_;
};
