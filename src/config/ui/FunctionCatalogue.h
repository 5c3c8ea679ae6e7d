#pragma once
// The commands a manager can put on the sale screen's function buttons, in
// the order the catalogue shows them. A caption of two lines holds "\r\n".
#include <QString>
#include <QVector>

struct TCatalogueCommand {
    QString caption;
    int command = 0;
};

const QVector<TCatalogueCommand>& FunctionCatalogue();
