-- The settlement rows of a terminal's business date that the closing prints:
-- the middle settlements ("5") since the date's previous closing and the
-- latest closing row ("4"), in the order they were stored. A_PRTGBN is
-- accepted, not used.
SELECT f.*
FROM F4600 f
WHERE f.PLCMCD = :A_CMCD AND f.PLBUUT = :A_BUUT AND f.PLPOID = :A_POID AND f.PLDATE = :Date
  AND (f.PLSEQ = (SELECT MAX(c.PLSEQ) FROM F4600 c
                  WHERE c.PLCMCD = f.PLCMCD AND c.PLBUUT = f.PLBUUT AND c.PLPOID = f.PLPOID
                    AND c.PLDATE = f.PLDATE AND c.PLMAGU = '4')
       OR (f.PLMAGU = '5'
           AND f.PLSEQ > COALESCE((SELECT MAX(c.PLSEQ) FROM F4600 c
                                   WHERE c.PLCMCD = f.PLCMCD AND c.PLBUUT = f.PLBUUT AND c.PLPOID = f.PLPOID
                                     AND c.PLDATE = f.PLDATE AND c.PLMAGU = '4'
                                     AND c.PLSEQ < (SELECT MAX(l.PLSEQ) FROM F4600 l
                                                    WHERE l.PLCMCD = f.PLCMCD AND l.PLBUUT = f.PLBUUT
                                                      AND l.PLPOID = f.PLPOID AND l.PLDATE = f.PLDATE
                                                      AND l.PLMAGU = '4')), 0)))
ORDER BY f.PLSEQ;
