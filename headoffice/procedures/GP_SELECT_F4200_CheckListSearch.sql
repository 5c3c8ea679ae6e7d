-- The cheques a terminal recorded on the days of a span (two date-times;
-- a cheque counts by its day CNDATE, "yyyymmdd"), newest first, whose
-- endorser, cheque number or telephone holds the search text; an empty text
-- takes all. The text is matched as typed: "%", "_" and "\" in it are no
-- wildcards.
SELECT c.CNMEDATE, c.CNISEO, c.CNJUMI, c.CNTEL, c.CNSUNB, c.CNAMT, c.CNDATE, c.CNSEQ
FROM F4200 c
WHERE c.CNCMCD = :COMPCODE AND c.CNBUUT = :STORECODE AND c.CNPOID = :PosID
  AND c.CNDATE BETWEEN SUBSTR(CAST(:date_Search1 AS VARCHAR(30)), 1, 4) || SUBSTR(CAST(:date_Search1 AS VARCHAR(30)), 6, 2)
                       || SUBSTR(CAST(:date_Search1 AS VARCHAR(30)), 9, 2)
                   AND SUBSTR(CAST(:date_Search2 AS VARCHAR(30)), 1, 4) || SUBSTR(CAST(:date_Search2 AS VARCHAR(30)), 6, 2)
                       || SUBSTR(CAST(:date_Search2 AS VARCHAR(30)), 9, 2)
  AND (COALESCE(:edt_Checksayoungsearch, '') = ''
       OR c.CNISEO LIKE '%' || REPLACE(REPLACE(REPLACE(:edt_Checksayoungsearch, '\', '\\'), '%', '\%'), '_', '\_') || '%' ESCAPE '\'
       OR c.CNSUNB LIKE '%' || REPLACE(REPLACE(REPLACE(:edt_Checksayoungsearch, '\', '\\'), '%', '\%'), '_', '\_') || '%' ESCAPE '\'
       OR c.CNTEL LIKE '%' || REPLACE(REPLACE(REPLACE(:edt_Checksayoungsearch, '\', '\\'), '%', '\%'), '_', '\_') || '%' ESCAPE '\')
ORDER BY c.CNDATE DESC, c.CNSEQ DESC;
