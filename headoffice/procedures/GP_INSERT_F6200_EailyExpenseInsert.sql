-- Books one entry of the expense book under the next number of its day and
-- answers it. Whole won; an entry without account, kind or amount is refused,
-- and so is any entry of a day the terminal has closed (its newest session
-- row a closing or the close of the store): REFUSED 1.
INSERT INTO F6200 (DECMCD, DEBUUT, DEDATE, DESEQ, DEPOID, DESEME, DEGUBN, DECCCD, DEAMT, DEBIGO, DEPLSEQ, DEMNGBN,
                   DEADNB, DEWORK, DEPGID, DELADT)
SELECT :COMPCODE, :STORECODE, :DEDATE,
       (SELECT COALESCE(MAX(s.DESEQ), 0) + 1 FROM F6200 s
        WHERE s.DECMCD = :COMPCODE AND s.DEBUUT = :STORECODE AND s.DEDATE = :DEDATE),
       :PosID, :ComboBox1, :Edit1, :Edit2, CAST(:edt_Money AS BIGINT), :edt_Memo, 0, :DEmngbn, :Deadnb, :WORK, :PGID,
       CURRENT_TIMESTAMP
WHERE COALESCE(:Edit2, '') <> '' AND :Edit1 IN ('1', '2') AND CAST(:edt_Money AS BIGINT) > 0
  AND COALESCE((SELECT CASE WHEN o.PLMAGU IN ('2', '4') THEN 1 ELSE 0 END FROM F4600 o
              WHERE o.PLCMCD = :COMPCODE AND o.PLBUUT = :STORECODE AND o.PLPOID = :PosID AND o.PLDATE = :DEDATE
              ORDER BY o.PLSEQ DESC LIMIT 1), 0) = 0;

SELECT DECMCD, DEBUUT, DEDATE, DESEQ, DEGUBN, DECCCD, DEAMT,
       COALESCE((SELECT CASE WHEN o.PLMAGU IN ('2', '4') THEN 1 ELSE 0 END FROM F4600 o
              WHERE o.PLCMCD = :COMPCODE AND o.PLBUUT = :STORECODE AND o.PLPOID = :PosID AND o.PLDATE = :DEDATE
              ORDER BY o.PLSEQ DESC LIMIT 1), 0) AS REFUSED
FROM F6200
WHERE DECMCD = :COMPCODE AND DEBUUT = :STORECODE AND DEDATE = :DEDATE
ORDER BY DESEQ DESC
LIMIT 1;
