#pragma once
// The upload batch: one row of a local sales table as the self-contained
// text that the head office receives in GP_INSERT_SaleData_ALL (@A_data):
//   begin try BEGIN TRAN INSERT INTO [F4100] (SHCMCD, ...) VALUES ('9999', ...)
//   COMMIT TRAN END TRY<CR>BEGIN  CATCH<CR>ROLLBACK TRAN<CR>END CATCH
// Every value is a quoted text literal, a quote inside it doubled. The head
// office reads it with ParseUploadBatch, which takes exactly this frame and
// the table's fixed column list and nothing else; nothing of it is executed.
#include "localdb/TransferTables.h"

#include <stdexcept>

class UploadBatchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws UploadBatchError when values does not hold one value per column.
QString UploadBatchText(const TUploadTable& table, const QStringList& values);

struct TUploadBatch {
    const TUploadTable* table = nullptr;
    QStringList values;   // in the table's column order, quotes undone
};

// Throws UploadBatchError naming the position of the first thing that is not
// of the form above: another frame, table or column list, a value that is no
// quoted literal, a missing or extra value.
TUploadBatch ParseUploadBatch(const QString& text);
