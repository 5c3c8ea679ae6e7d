-- Local twin of GP_SELECT_F4600_ReprintOfSettle_local.
-- The settlement rows of a terminal's business date ("yyyymmdd") in the order
-- stored, for the reissue screen: every F4600 column with the row's date as
-- "yyyy-mm-dd" (NALJA), its number (SEQ), its kind as a text (GUBUN) and the
-- name of the staff member who stored it (WORK_NAME; the id when the staff
-- list does not know it).
SELECT SUBSTR(f.PLDATE, 1, 4) || '-' || SUBSTR(f.PLDATE, 5, 2) || '-' || SUBSTR(f.PLDATE, 7, 2) AS NALJA,
       f.PLSEQ AS SEQ,
       CASE f.PLMAGU WHEN '1' THEN '개점' WHEN '4' THEN '마감' WHEN '5' THEN '중간정산' ELSE f.PLMAGU END AS GUBUN,
       COALESCE((SELECT u.ABNAME FROM F0050 u WHERE u.UICMCD = f.PLCMCD AND u.UIADNB = f.PLWORK), f.PLWORK, '')
           AS WORK_NAME,
       f.*
FROM F4600 f
WHERE f.PLCMCD = :a_cmcd AND f.PLBUUT = :a_buut AND f.PLPOID = :a_poid AND f.PLDATE = :a_date
ORDER BY f.PLSEQ;
