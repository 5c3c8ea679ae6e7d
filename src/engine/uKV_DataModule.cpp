#include "engine/uKV_DataModule.h"

#include "engine/SaleTables.h"
#include "localdb/MasterTables.h"
#include "platform/FieldLayout.h"
#include "platform/RpcClient.h"

#include "platform/Log.h"

#include <exception>

TDM* DM = nullptr;

TDM::TDM()
{
    // The local connection stays closed until LDB_Open builds it from the
    // settings; the sums start at zero by their initialisers.

    // The unsettled past days, as the main menu fills them (all text).
    DefineFields(vtb_CloseCHK, {{"CHK", TFieldType::String, 1}, {"cmcd", TFieldType::String, 4},
                                {"buut", TFieldType::String, 4}, {"date", TFieldType::String, 8},
                                {"CASH_CNT", TFieldType::String, 5}, {"CASH", TFieldType::String, 9},
                                {"CARD_CNT", TFieldType::String, 3}, {"CARD", TFieldType::String, 9},
                                {"SUM_AMT", TFieldType::String, 10}});

    DefineMasterTables(*this);
    DefineSaleTables(*this);
}

TDM::~TDM() = default;

bool TDM::OpenVTables()
{
    try {
        SetSaleTableEvents();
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
