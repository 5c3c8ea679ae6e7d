-- The store's deposit items (cups and bottles that carry a deposit): the
-- items in use that are never sold from an item button or a scan (IMSTGU
-- "2"); the deposit window offers the first six.
SELECT IMITNB, IMNAME, IMPRC1
FROM F0200
WHERE IMCMCD = :COMPCODE AND IMBUUT = :STORECODE AND IMSTGU = '2' AND COALESCE(IMUSFL, 0) = 0
ORDER BY IMSEQ, IMITNB;
