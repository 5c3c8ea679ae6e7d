#pragma once
// A copy of the bill's tables taken before an operation that changes the
// bill and then stores it, so that a failed store leaves the bill as it was.
#include <QVariant>
#include <QVector>

#include <vector>

class TDM;
class TVirtualTable;

class TOpenOrderBillCopy {
public:
    // Copies every row (the filter aside) of vtb_MST, vtb_DTL, vtb_SST,
    // vtb_MMO and vtb_DCM, and each table's position.
    explicit TOpenOrderBillCopy(TDM& dm);
    // Puts the copied rows back: the lines with the batch flag set and summed
    // once, the header last with its values exactly as copied. Throws what
    // the tables throw.
    void Restore();

private:
    struct TTableCopy {
        TVirtualTable* table;
        QStringList fields;   // the stored (not calculated) fields
        std::vector<QVariantList> rows;
        int recNo = 0;
    };
    static TTableCopy Take(TVirtualTable& table);
    static void Put(const TTableCopy& copy);

    TDM& dm_;
    std::vector<TTableCopy> tables_;   // the header last
};
