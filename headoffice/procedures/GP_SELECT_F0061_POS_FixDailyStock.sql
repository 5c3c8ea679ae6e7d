-- The middle classes of a large sale ("1") or production ("3") class.
SELECT m.MKGKID AS gkid, m.MKMKID AS mkid, MAX(m.MKNAME) AS mkid_name
FROM F0061 m
WHERE m.MKCMCD = :A_CMCD AND m.MKBUUT = :A_BUUT AND m.MKGKID = :A_GKID AND COALESCE(m.MKUSFL, 0) = 0
  AND m.MKDJGU = CASE WHEN :A_DJGU = '1' THEN '0' ELSE :A_DJGU END
GROUP BY m.MKGKID, m.MKMKID
ORDER BY MIN(m.MKSEQ), m.MKMKID;
