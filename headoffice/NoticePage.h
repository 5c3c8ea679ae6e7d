#pragma once
// The notice web site's page of one notice, as the terminals show it:
// GET /tvboard/listentry_list_pos.asp?tvbuut=STORE&fbnumb=NUMBER&reqWCode=COMPANY
// answers an HTML page (UTF-8) with the notice's title, date and text, every
// value escaped; a notice the store does not have gives a page without one.
// It answers callers on this machine only, as the weather service does.
#include <httplib.h>

#include <QSqlDatabase>

inline constexpr char NoticePagePath[] = "/tvboard/listentry_list_pos.asp";

// Throws std::runtime_error when the notice cannot be read.
void AnswerNoticePage(QSqlDatabase& db, const httplib::Request& request, httplib::Response& response);

// Whether the request may be answered at all (a caller on this machine).
bool NoticePageAllowed(const httplib::Request& request);
