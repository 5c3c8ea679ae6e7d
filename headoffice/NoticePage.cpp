#include "NoticePage.h"

#include "platform/ProcedureRunner.h"
#include "platform/RowSet.h"

#include <QString>

namespace {

QString Query(const httplib::Request& request, const char* name)
{
    return QString::fromStdString(request.get_param_value(name));
}

} // namespace

void AnswerNoticePage(QSqlDatabase& db, const TerminalId& who, const httplib::Request& request,
                      httplib::Response& response)
{
    TRowSet rows = RunStatements(db,
                                 QStringLiteral("SELECT FBTITL, FBCONT, FBDATE FROM F4500 WHERE FBCMCD = :A_CMCD "
                                                "AND (FBBUUT = :A_BUUT OR FBBUUT = '0000') "
                                                "AND CAST(FBNUMB AS VARCHAR(20)) = :A_NUMB"),
                                 {Param(QStringLiteral("A_CMCD"), who.company), Param(QStringLiteral("A_BUUT"), who.store),
                                  Param(QStringLiteral("A_NUMB"), Query(request, "fbnumb"))},
                                 QStringLiteral("notice page"));
    QString body;
    if (!rows.IsEmpty()) {
        const auto field = [&rows](const char* name) {
            return rows.FieldByName(QLatin1String(name)).AsString().toHtmlEscaped();
        };
        const QString date = rows.FieldByName(QStringLiteral("FBDATE")).AsString();
        body = QStringLiteral("<h2>%1</h2><p>%2</p><p>%3</p>")
                   .arg(field("FBTITL"),
                        date.size() == 8 ? date.left(4) + u'-' + date.mid(4, 2) + u'-' + date.right(2) : date.toHtmlEscaped(),
                        field("FBCONT").replace(u'\n', QStringLiteral("<br>")));
    }
    const QString page = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>공지사항</title></head>"
                                        "<body>%1</body></html>")
                             .arg(body);
    response.status = 200;
    response.set_content(page.toUtf8().toStdString(), "text/html; charset=utf-8");
}
