-- The terminal's business days before A_PLDATE that are still to be settled:
-- days whose latest cash-session row is an opening ("1") or a cancelled
-- closing ("3"). One row per day, oldest first; none when every earlier day
-- is settled or closed.
SELECT d.PLDATE
FROM F4600 d
WHERE d.PLCMCD = :A_PLCMCD AND d.PLBUUT = :A_PLBUUT AND d.PLPOID = :A_PLPOID
  AND d.PLDATE < :A_PLDATE
  AND d.PLMAGU IN ('1', '3')
  AND d.PLSEQ = (SELECT MAX(s.PLSEQ) FROM F4600 s
                 WHERE s.PLCMCD = d.PLCMCD AND s.PLBUUT = d.PLBUUT AND s.PLPOID = d.PLPOID
                   AND s.PLDATE = d.PLDATE AND s.PLMAGU IN ('1', '2', '3', '4'))
ORDER BY d.PLDATE;
