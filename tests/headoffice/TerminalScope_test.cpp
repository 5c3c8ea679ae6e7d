/*
 * Checks which parameters of a procedure call name a company or store other than the calling
 * terminal's own. ForeignIdentity gets the terminal and the call's parameters, and answers the
 * name of a foreign one or nothing. The first test tries names and values one at a time, the
 * second puts them in lists.
 */
#include "TerminalScope.h"

#include <gtest/gtest.h>

namespace {

// Company and store have the same code here, so the cases use 8888 for a foreign company and 9998
// for a foreign store.
const TerminalId kWho{"9999", "9999", "99"};

TEST(TerminalScope, IdentityParametersMustNameTheTerminalsOwnShop)
{
    struct Case {
        const char* name;
        const char* value;
        bool foreign;
    };
    // The name decides whether a value is looked at: 8888 is foreign in @A_CMCD but means nothing
    // in @A_USER. Prefix and letter case do not matter, and values are compared untrimmed.
    const Case cases[] = {
        // Every name the procedures give the company and the store.
        {"@A_CMCD", "8888", true},       {"a_cmcd", "8888", true},        {":A_CMCD", "8888", true},
        {"@SHCMCD", "8888", true},       {"@CBCMCD", "8888", true},       {"@A_ABCMCD", "8888", true},
        {"@F0180CMCD", "8888", true},    {"@COMPCODE", "8888", true},     {"@A_COMPANYCODE", "8888", true},
        {"@A_BUUT", "9998", true},       {"@SHMEBUUT", "9998", true},     {"@timebuut", "9998", true},
        {"@A_STCD", "9998", true},       {"@STORECODE", "9998", true},    {"@A_STORECODE", "9998", true},
        // Its own values, and no value, pass.
        {"@A_CMCD", "9999", false},      {"@COMPCODE", "9999", false},    {"@A_BUUT", "9999", false},
        {"@A_STCD", "9999", false},      {"@A_POID", "99", false},        {"@A_POSNO", "99", false},
        {"@SHMEBUUT", "", false},
        // Any terminal of its store.
        {"@A_POID", "98", false},        {"@A_POSNO", "98", false},       {"@SSPOID", "01", false},
        // Other parameters are no identity.
        {"@A_USER", "8888", false},      {"@A_DATE", "20260101", false},  {"@SQL", "8888", false},
        {"@A_ADNB", "8888", false},
        // A code with a blank is another code.
        {"@A_BUUT", " 9999", true},
    };
    for (const Case& c : cases) {
        const auto found = ForeignIdentity(kWho, {Param(QString::fromLatin1(c.name), QString::fromLatin1(c.value))});
        EXPECT_EQ(found.has_value(), c.foreign) << c.name << " = " << c.value;
        if (found) {
            // The name comes back as the caller spelt it, prefix and case included.
            EXPECT_EQ(*found, QString::fromLatin1(c.name));
        }
    }
}

TEST(TerminalScope, AnyForeignParameterAmongOwnOnesIsFound)
{
    EXPECT_EQ(ForeignIdentity(kWho, {Param("@A_CMCD", "9999"), Param("A_CMCD", "8888")}), QString("A_CMCD"));
    // Terminal 98 is passed over, being of the same store, and the search goes on to the store
    // code behind it.
    EXPECT_EQ(ForeignIdentity(kWho, {Param("@A_CMCD", "9999"), Param("@A_POID", "98"), Param("@A_STCD", "9998")}),
              QString("@A_STCD"));
    // A null value counts as no value, like the empty text above, and an empty list has nothing
    // foreign in it.
    EXPECT_FALSE(ForeignIdentity(kWho, {NullParam("@A_CMCD", TParamType::String), Param("@A_BUUT", "9999")}));
    EXPECT_FALSE(ForeignIdentity(kWho, {}));
}

}  // namespace
