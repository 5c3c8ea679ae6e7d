#pragma once
// The stand-in's weather service for the customer display: GET
// /ig/api?weather=LOCATION answers the current conditions of a fixed sunny
// day as XML in code page 949 (EUC-KR), the form the till reads. It answers
// callers on this machine only.
#include <httplib.h>

void AnswerWeather(const httplib::Request& request, httplib::Response& response);
