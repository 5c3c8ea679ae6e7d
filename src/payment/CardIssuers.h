#pragma once
// The card issuers a point card can belong to, each with the point-rate
// setting of that issuer: the issuer chooser and the forced card record list
// the same ones.
#include "config/MyConfig.h"

#include <array>

struct TCardIssuer {
    int tag;
    const char* caption;
    double TMyConfig::*rate;
};

// The windows number "기타" apart; otherTag is its Tag there.
inline std::array<TCardIssuer, 10> CardIssuers(int otherTag)
{
    return {{{100, "비씨(BC)", &TMyConfig::PtStore101}, {101, "국민(KB)", &TMyConfig::PtStore102},
             {102, "삼성", &TMyConfig::PtStore104},     {103, "외환", &TMyConfig::PtStore103},
             {104, "롯데", &TMyConfig::PtStore109},     {105, "신한", &TMyConfig::PtStore105},
             {106, "현대", &TMyConfig::PtStore108},     {107, "씨티", &TMyConfig::PtStore111},
             {108, "농협", &TMyConfig::PtStore115},     {otherTag, "기타", &TMyConfig::PtStore999}}};
}
