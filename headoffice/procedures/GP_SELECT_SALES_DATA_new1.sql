-- The receipt barcode and number of the last sale a terminal stored as one
-- batch (GP_INSERT_SALES_DATA_new1); no row before its first.
SELECT f4113barcode AS barcode, f4113numb AS sqno
FROM F4113
WHERE F4113CMCD = :CMCD AND f4113BUUT = :BUUT AND f4113POID = :POID;
