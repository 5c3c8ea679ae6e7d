#include "KnownTerminals.h"

#include "HeadReader.h"

#include <QCryptographicHash>

namespace {

// Far above the terminals of any company; reached only by churn.
constexpr qsizetype kMaxKnown = 100000;

}  // namespace

QByteArray KnownTerminals::Entry(const std::string& agent, const std::string& authorization)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::fromStdString(agent));
    hash.addData(QByteArrayView("\n", 1));
    hash.addData(QByteArray::fromStdString(authorization));
    return hash.result();
}

void KnownTerminals::Verified(const std::string& agent, const std::string& authorization)
{
    const QByteArray entry = Entry(agent, authorization);
    std::lock_guard lock(mutex_);
    if (known_.size() >= kMaxKnown)
        known_.clear();
    known_.insert(entry);
}

bool KnownTerminals::Known(const std::string& head) const
{
    const std::string agent = HeadValue(head, "User-Agent");
    const std::string authorization = HeadValue(head, "Authorization");
    if (agent.empty() || authorization.empty())
        return false;
    const QByteArray entry = Entry(agent, authorization);
    std::lock_guard lock(mutex_);
    return known_.contains(entry);
}
