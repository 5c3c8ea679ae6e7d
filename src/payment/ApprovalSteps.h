#pragma once
// What the approval routines of every card network share: the progress
// window of one request, the masked form of a card text for the log, the
// payment row of an approval and the signature taken on the pad.
#include "platform/Currency.h"

#include <QByteArray>
#include <QString>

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
