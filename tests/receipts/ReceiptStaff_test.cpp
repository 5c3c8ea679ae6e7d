// The receipt's staff line: the temporary cashier, the order taker, the
// logged-in cashier, each by the staff lists' name; a staff number the lists
// do not name gives way to the next.
#include "config/MyConfig.h"
#include "receipts/ReceiptStaff.h"

#include <gtest/gtest.h>

namespace {

TEST(ReceiptStaff, TheFirstStaffMemberTheListsNameElseTheLoggedInCashier)
{
    const TMyConfig saved = gConfig;
    pslAdnb = QStringList{QStringLiteral("00000100"), QStringLiteral("00000200")};
    pslName = QStringList{QStringLiteral("김매니저"), QStringLiteral("이직원")};
    const struct {
        const char* temporary;
        const char* orderTaker;
        const char* loggedIn;
        const char* expected;
    } cases[] = {
        {"00000200", "00000100", "박캐셔", "이직원"},
        {"", "00000100", "박캐셔", "김매니저"},
        {"", "", "박캐셔", "박캐셔"},
        {"", "00000999", "박캐셔", "박캐셔"},   // an order taker the lists lack
        {"00000999", "00000100", "박캐셔", "김매니저"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        gConfig.CnTempID = QString::fromUtf8(c.temporary);
        gs_jumu_sabun = QString::fromUtf8(c.orderTaker);
        gConfig.CnUserName = QString::fromUtf8(c.loggedIn);
        EXPECT_EQ(ReceiptStaffName(), QString::fromUtf8(c.expected)) << c.temporary << " " << c.orderTaker;
    }
    gConfig = saved;
    pslAdnb.clear();
    pslName.clear();
    gs_jumu_sabun.clear();
}

} // namespace
