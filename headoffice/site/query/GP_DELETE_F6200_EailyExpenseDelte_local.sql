-- Deletes an entry of the expense book that no closing has taken in yet and
-- answers REFUSED 1 when a closed entry stays.
DELETE FROM F6200
WHERE DECMCD = :COMPCODE AND DEBUUT = :STORECODE AND DESEQ = CAST(:Edit3 AS INTEGER) AND DEDATE = :Edit4
  AND COALESCE(DEPLSEQ, 0) <= 0;

SELECT CASE WHEN EXISTS (SELECT 1 FROM F6200
                         WHERE DECMCD = :COMPCODE AND DEBUUT = :STORECODE AND DESEQ = CAST(:Edit3 AS INTEGER)
                           AND DEDATE = :Edit4)
            THEN 1 ELSE 0 END AS REFUSED;
