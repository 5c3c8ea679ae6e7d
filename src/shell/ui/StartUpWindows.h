#pragma once
// The windows the start-up creates once and the other screens name through
// their globals, gathered in one place for the start-up and the test seam.
#include "screens/backoffice/u638_AttendModify.h"
#include "screens/display/u603_SubMonitor.h"
#include "payment/ui/u407_Fiflmisu.h"
#include "payment/ui/u602_GiftCardDelivery.h"
#include "payment/ui/u602_GiftCardInventory.h"
#include "payment/ui/u607_OKCash.h"
#include "payment/ui/u607_PointCard.h"
#include "payment/ui/u667_KTFCash.h"
#include "payment/ui/u619_GIFTICON.h"
#include "screens/sale/dialogs/u610_PrintOption.h"
#include "screens/sale/dialogs/u611_ItemModify.h"
#include "screens/sale/dialogs/u612_CourceModify.h"
#include "screens/sale/dialogs/u613_TempItems.h"
#include "screens/sale/dialogs/u619_ADDPRICE.h"
#include "screens/sale/dialogs/u621_TblCustInfo.h"
#include "screens/sale/dialogs/u627_Prepay.h"
#include "screens/members/u626_Member.h"
#include "screens/sale/u601_Sale.h"
#include "screens/tables/u604_PopupMenu.h"
#include "screens/tables/u604_Table.h"
#include "screens/tables/u671_MoveTable.h"

// Instances the other screens name.
extern TF603_SubMonitor* F603_SubMonitor;
