-- The company's stores with "V" for those a post goes to.
SELECT CASE WHEN b.BCBUUT IS NULL THEN '' ELSE 'V' END AS chk, s.STBUUT AS buut, s.StoreName AS buut_name
FROM HO_STORE s
LEFT JOIN F4504 b ON b.BCCMCD = s.STCMCD AND b.BCBUUT = s.STBUUT
                 AND b.BCNUMB = CAST(:A_NUMB AS INTEGER) AND b.BCSEQ = CAST(:A_SEQ AS INTEGER)
WHERE s.STCMCD = :A_CMCD
ORDER BY s.STBUUT;
