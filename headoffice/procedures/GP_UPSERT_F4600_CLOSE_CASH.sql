-- Closes the store for a terminal's business date: the open opening row gets
-- its end (PLEDTM, PLCLED), and a row of kind "2" (store closed) becomes the
-- date's latest session row, unless it is one already. PLLADT is the
-- terminal's time of the call. Returns nothing.
UPDATE F4600
SET PLEDTM = SUBSTR(:PLLADT, 12, 2) || SUBSTR(:PLLADT, 15, 2) || SUBSTR(:PLLADT, 18, 2),
    PLCLED = :PLLADT,
    PLLADT = :PLLADT
WHERE PLCMCD = :PLCMCD AND PLBUUT = :PLBUUT AND PLPOID = :PLPOID AND PLDATE = :PLDATE
  AND PLMAGU = '1' AND PLCLED IS NULL;

INSERT INTO F4600 (PLCMCD, PLBUUT, PLPOID, PLDATE, PLSEQ, PLYEAR, PLMONTH, PLMAGU, PLWORK, PLPGID)
SELECT :PLCMCD, :PLBUUT, :PLPOID, :PLDATE,
       COALESCE((SELECT MAX(s.PLSEQ) FROM F4600 s
                 WHERE s.PLCMCD = :PLCMCD AND s.PLBUUT = :PLBUUT AND s.PLPOID = :PLPOID
                   AND s.PLDATE = :PLDATE), 0) + 1,
       SUBSTR(:PLDATE, 1, 4), SUBSTR(:PLDATE, 1, 6), '2', :PLWORK, :PLPGID
WHERE NOT EXISTS (SELECT 1 FROM F4600 c
                  WHERE c.PLCMCD = :PLCMCD AND c.PLBUUT = :PLBUUT AND c.PLPOID = :PLPOID
                    AND c.PLDATE = :PLDATE AND c.PLMAGU = '2'
                    AND c.PLSEQ = (SELECT MAX(s.PLSEQ) FROM F4600 s
                                   WHERE s.PLCMCD = :PLCMCD AND s.PLBUUT = :PLBUUT AND s.PLPOID = :PLPOID
                                     AND s.PLDATE = :PLDATE AND s.PLMAGU IN ('1', '2', '3', '4')));

UPDATE F4600
SET PLEDTM = SUBSTR(:PLLADT, 12, 2) || SUBSTR(:PLLADT, 15, 2) || SUBSTR(:PLLADT, 18, 2),
    PLCLST = COALESCE(PLCLST, :PLLADT),
    PLCLED = :PLLADT,
    PLLADT = :PLLADT
WHERE PLCMCD = :PLCMCD AND PLBUUT = :PLBUUT AND PLPOID = :PLPOID AND PLDATE = :PLDATE
  AND PLMAGU = '2' AND PLCLED IS NULL;
