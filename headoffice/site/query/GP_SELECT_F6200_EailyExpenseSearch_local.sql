-- The expense book of a store between two days ("yyyymmdd"), filtered by
-- account (ComboBox2), kind (ComboBox3) and payment method (ComboBox4); an
-- empty filter takes all; the drawer's middle collections and deposits (kinds
-- "3" and "4") are not expenses. An account code names the expense ("80") or income
-- ("81") account of the entry's kind before the shared one ("902").
SELECT e.DECMCD, e.DEBUUT, e.DEDATE, e.DESEQ, e.DEPOID, e.DESEME, e.DEGUBN, e.DECCCD, e.DEAMT, e.DEBIGO, e.DEPLSEQ,
       e.DEWORK, e.DEPGID, e.DELADT,
       COALESCE((SELECT a.CDNAME FROM F0011 a
                 WHERE a.CDCMCD = e.DECMCD AND a.CDSSCD = e.DECCCD
                   AND a.CDGUCD IN (CASE e.DEGUBN WHEN '1' THEN '81' ELSE '80' END, '902')
                 ORDER BY a.CDGUCD LIMIT 1), '') AS "항목",
       COALESCE((SELECT m.CDNAME FROM F0011 m
                 WHERE m.CDCMCD = e.DECMCD AND m.CDGUCD = '20' AND m.CDSSCD = e.DESEME), '') AS "대금결제방법",
       ROW_NUMBER() OVER (ORDER BY e.DEDATE, e.DESEQ) AS DESEQ1,
       CASE e.DEGUBN WHEN '1' THEN '입금' ELSE '출금' END AS "구분",
       COALESCE((SELECT p.ABSNAM FROM F0100 p
                 WHERE p.ABCMCD = e.DECMCD AND p.ABBUUT = e.DEBUUT AND p.ABADNB = e.DEADNB), '') AS "정산"
FROM F6200 e
WHERE e.DECMCD = :COMPCODE AND e.DEBUUT = :STORECODE AND e.DEGUBN IN ('1', '2')
  AND e.DEDATE BETWEEN :date_Search1 AND :date_Search2
  AND (COALESCE(:ComboBox2, '') = '' OR e.DECCCD = :ComboBox2)
  AND (COALESCE(:ComboBox3, '') = '' OR e.DEGUBN = :ComboBox3)
  AND (COALESCE(:ComboBox4, '') = '' OR e.DESEME = :ComboBox4)
ORDER BY e.DEDATE, e.DESEQ;
