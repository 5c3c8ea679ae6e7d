#include "RequestLimits.h"

#include "platform/ProcedureRunner.h"
#include "records/GiftCertificateReceiver.h"
#include "records/SaleBatchReceiver.h"

namespace {

bool IsOneOf(const QString& procedure, std::initializer_list<const char*> names)
{
    const QString key = ProcedureRunner::NormaliseName(procedure);
    for (const char* name : names)
        if (key == ProcedureRunner::NormaliseName(QLatin1String(name)))
            return true;
    return false;
}

bool IsSaleBatch(const BinRequest& request)
{
    return IsOneOf(request.procedure, {SaleBatchProcedure, SaleBatchLocalProcedure});
}

// Records of a sale batch begin with "|:"; a text value holding "|:" counts
// too, which errs on the safe side.
int SaleRecords(const BinRequest& request)
{
    int records = 0;
    for (const TProcParam& p : request.params)
        if (p.value.typeId() == QMetaType::QString)
            records += int(p.value.toString().count(QLatin1String("|:")));
    return records;
}

}  // namespace

size_t BodyLimit(const BinRequest& request)
{
    if (request.IsQuery())
        return kMaxQueryBody;
    if (IsSaleBatch(request) || IsOneOf(request.procedure, {GiftCertificateProcedure, GiftCertificateLocalProcedure}))
        return kMaxSaleBody;
    return kMaxCallBody;
}

std::optional<QString> OversizedRequest(const BinRequest& request, size_t bodyBytes)
{
    if (bodyBytes > BodyLimit(request))
        return QStringLiteral("the request is larger than %1 bytes").arg(BodyLimit(request));
    if (IsSaleBatch(request) && SaleRecords(request) >= kMaxSaleRecords)
        return QStringLiteral("a sale may hold at most %1 records").arg(kMaxSaleRecords);
    return std::nullopt;
}
