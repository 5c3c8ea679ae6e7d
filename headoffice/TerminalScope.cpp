/*
 * Compares a call's identity parameters with the calling terminal's own values and stops at the
 * first that differs.
 */
#include "TerminalScope.h"

namespace {

bool EndsWithAny(const QString& name, std::initializer_list<const char*> endings)
{
    for (const char* ending : endings)
        if (name.endsWith(QLatin1String(ending)))
            return true;
    return false;
}

// The terminal's value for an identity parameter; nullopt for other parameters.
std::optional<QString> OwnValue(const TerminalId& who, const QString& parameterName)
{
    // Only the name is normalised: " @a_cmcd " becomes "@A_CMCD", ends in CMCD and so is held
    // against the company.
    const QString name = parameterName.trimmed().toUpper();
    if (EndsWithAny(name, {"CMCD", "COMPANYCODE", "COMPCODE"}))
        return who.company;
    if (EndsWithAny(name, {"BUUT", "STCD", "STORECODE"}))
        return who.store;
    return std::nullopt;
}

}  // namespace

std::optional<QString> ForeignIdentity(const TerminalId& who, const TProcParams& params)
{
    for (const TProcParam& p : params) {
        const std::optional<QString> own = OwnValue(who, p.name);
        if (!own || p.value.isNull())
            continue;
        const QString value = p.value.toString();
        // The match is exact, in letter case and spaces too: "01 " is foreign to a terminal whose
        // value is "01".
        if (!value.isEmpty() && value != *own)
            return p.name;
    }
    return std::nullopt;
}
