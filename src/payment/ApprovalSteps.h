#pragma once
// What the approval routines of every card network share: the progress
// window of one request, the masked form of a card text for the log, the
// payment row of an approval and the signature taken on the pad.
#include "platform/Currency.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Shows the progress window titled "승인 요청중" and hides it on every way out.
struct TProgressShown {
    TProgressShown();
    ~TProgressShown();
    TProgressShown(const TProgressShown&) = delete;
    TProgressShown& operator=(const TProgressShown&) = delete;
    // The main line's text at position (out of 100).
    static void Step(const QString& text, int position);
};

// The masked form of a card, phone or identity number (TCM::MarkCustInfo).
QString MaskCard(const QString& card);
// The text with every occurrence of the card's number (the part before "=")
// masked; for answers and requests that go to the log.
QString MaskCardIn(QString text, const QString& card);

// Kinds 1, 3, 6, 8: the cancels, whose rows carry negated amounts.
bool IsCancelKind(qint8 kind);

// The values of one approval's payment row that differ between networks;
// BookPaymentRow adds the rest (VAN terminal, user, quantity, ...).
struct TPaymentRow {
    QString type{};
    QString cashType{};
    QString card{};        // as requested; only the number and expiry are kept
    QString date{};        // SSTDATE
    QString approvalNo{};
    QString issuerCode{}, issuerName{}, acquirerCode{}, acquirerName{};
    Currency amount{}, vat{};   // already negated for a cancel
    int saved = 0, used = 0, current = 0;
    QString month{};       // DVDT as a number, 0 when it is none
    bool computOn = true;
    int quantity = 1;
};

// Writes the row through TDM::UpsertSST; blanks are removed from the answer's
// texts. False when it could not be written.
bool BookPaymentRow(const TPaymentRow& row);

// The row's type and cash type for a card (0, 1), cash-receipt (2, 3) or
// point kind, by the request's use code and cash-receipt mark.
QString PaymentTypeOf(qint8 kind, const QString& tp);
QString CashTypeOf(qint8 kind, const QString& month);

// Takes the customer's signature for kind 0 on the pad and its picture into
// sign/. The pad's bytes, or nothing when the customer did not sign (the
// staff were told and the pad released).
std::optional<QByteArray> TakeSignature(Currency amount, const QString& card, const QString& month,
                                        bool savePicture);

// What the network made of the cancel the till sent for one of its requests.
enum class TCancelOutcome {
    Taken,            // the approval is taken back
    NothingToCancel,  // the network holds no such approval
    NoAnswer,         // the cancel went unanswered: the approval may stand
};

// After an approval whose payment row could not be written and the cancel
// the till sent for it: what the staff are told.
QString UnbookedText(bool cancelled, const QString& approvalNo);

// A card approval whose answer never came (time-out, lost answer) may have
// been given: sends the network's cancel of that same request before a new
// approval is offered. When that cancel goes unanswered too, the request
// stays unresolved (RememberUnresolved). Logs under `who` (the network's
// routine) and gives the text for the staff.
QString CancelUnanswered(const QString& who, Currency amount, std::function<TCancelOutcome()> cancel);

// A request of the network `who` whose cancel went unanswered: before each
// new approval on that network its cancel goes out again, and an approval
// of the same amount is refused until the cancel goes through.
void RememberUnresolved(const QString& who, Currency amount, std::function<TCancelOutcome()> cancel);

// Before an approval of `amount` on the network `who`: the cancels of its
// unresolved requests go out again; false, with the staff's text in asMsg
// (also shown), while one of the same amount stays unresolved.
bool ClearUnresolved(const QString& who, Currency amount, QString& asMsg);

// Forgets every unresolved request (tests).
void ForgetUnresolved();
