-- Books one day off (or another whole-day entry) for a staff member, once a
-- day; the time is the head office's.
INSERT INTO F0150 (EICMCD, EIADNB, EIDATE, EISEQ, EIBUUT, EIKUNT, EITIME, EIWORK, EIPGID, EILADT)
SELECT :COMPCODE, :Edit3, :EIDATE,
       (SELECT COALESCE(MAX(s.EISEQ), 0) + 1 FROM F0150 s WHERE s.EICMCD = :COMPCODE AND s.EIDATE = :EIDATE),
       :STORECODE, :EIKUNT, CURRENT_TIMESTAMP, :WORK, :PGID, CURRENT_TIMESTAMP
WHERE COALESCE(:Edit3, '') <> ''
  AND NOT EXISTS (SELECT 1 FROM F0150 d WHERE d.EICMCD = :COMPCODE AND d.EIADNB = :Edit3
                                          AND d.EIDATE = :EIDATE AND d.EIKUNT = :EIKUNT);
