-- Local twin of GP_SELECT_F4600_MiddleSettle.
-- The latest middle settlement ("5") of a terminal's business date.
SELECT f.*
FROM F4600 f
WHERE f.PLCMCD = :A_CMCD AND f.PLBUUT = :A_BUUT AND f.PLPOID = :A_POID AND f.PLDATE = :A_DATE
  AND f.PLMAGU = '5'
ORDER BY f.PLSEQ DESC
LIMIT 1;
