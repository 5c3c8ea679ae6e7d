#pragma once
// The notice web site's page of one notice, as the terminals show it:
// GET /tvboard/listentry_list_pos.asp?tvbuut=STORE&fbnumb=NUMBER&reqWCode=COMPANY
// answers an HTML page (UTF-8) with the notice's title, date and text, every
// value escaped; a notice the store does not have gives a page without one.
// The page is a terminal's, asked with its key: the company and store are the
// key's, whatever the address names.
#include "TerminalAuth.h"

#include <httplib.h>

#include <QSqlDatabase>

inline constexpr char NoticePagePath[] = "/tvboard/listentry_list_pos.asp";

// Throws std::runtime_error when the notice cannot be read.
void AnswerNoticePage(QSqlDatabase& db, const TerminalId& who, const httplib::Request& request,
                      httplib::Response& response);
