#include "platform/CardMask.h"

#include <gtest/gtest.h>

namespace {

// One masked form for a card, whatever it came as: track data, a typed
// number of any length, text with a stray control character from the card
// page's edit, or the masked form itself (masking again changes nothing).
TEST(MaskCardNo, OneCardFormWhateverTheInput)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"9410123456789012", "9410-1234-****-9012"},
        {"9410123456789012=25121010000", "9410-1234-****-9012"},
        {"\x01" "9410123456789012=25121010000", "9410-1234-****-9012"},
        {" 9410-1234-5678-9012", "9410-1234-****-9012"},
        {"9410-1234-****-9012", "9410-1234-****-9012"},
        {"941012345678901", "9410-1234-****-901"},
        {"9410123456789012345", "9410-1234-****-9012345"},
        {"94101234567890", "**********-7890"},
        {"9410123456", "******-3456"},
        {"******-3456", "******-3456"},
        {"94101234567890123456", "****************-3456"},
        {"12345", "*-2345"},
        {"1234", "****"},
        {"", "****"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MaskCardNo(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
        EXPECT_EQ(MaskCardNo(MaskCardNo(QString::fromUtf8(c.in))), MaskCardNo(QString::fromUtf8(c.in))) << c.in;
    }
}

} // namespace
