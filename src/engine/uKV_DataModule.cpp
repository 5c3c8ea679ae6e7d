#include "engine/uKV_DataModule.h"

#include "localdb/MasterTables.h"
#include "platform/RpcClient.h"

#include "shell/Log.h"

#include <exception>
#include <initializer_list>

TDM* DM = nullptr;

namespace {

struct TextField {
    const char* name;
    int size;
};

void AddTextFields(TVirtualTable& table, std::initializer_list<TextField> fields)
{
    for (const TextField& f : fields)
        table.AddField(QString::fromLatin1(f.name), TFieldType::String, f.size);
}

} // namespace

TDM::TDM()
{
    // The local connection stays closed until LDB_Open builds it from the
    // settings; the sums start at zero by their initialisers.

    // The unsettled past days, as the main menu fills them (all text).
    AddTextFields(vtb_CloseCHK, {{"CHK", 1}, {"cmcd", 4}, {"buut", 4}, {"date", 8}, {"CASH_CNT", 5},
                                 {"CASH", 9}, {"CARD_CNT", 3}, {"CARD", 9}, {"SUM_AMT", 10}});

    DefineMasterTables(*this);
}

TDM::~TDM() = default;

bool TDM::OpenVTables()
{
    try {
        for (TVirtualTable* t : {&vtb_MST, &vtb_DTL, &vtb_SST, &vtb_MMO, &vtb_ORD, &vtb_EVT,
                                 &vtb_ITK1, &vtb_ITK2, &vtb_ITM, &vtb_CMCD, &vtb_PRT, &vtb_DSV,
                                 &vtb_PtnM, &vtb_PtnD, &vtb_DCM, &vtb_DCD, &vtb_SetGrp,
                                 &vtb_SetDtl, &vtb_OPOM, &vtb_OPOD, &vtb_evt_coupon, &vtb_CKST,
                                 &vtb_SetGp, &VTB_F4400, &vtb_preMST, &vtb_ticket}) {
            if (!t->Active())
                t->Open();
        }
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.OpenTables Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}
