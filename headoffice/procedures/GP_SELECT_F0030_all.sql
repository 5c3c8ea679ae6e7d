-- A staff member's rights on every program page, one row a page (slpgid) with
-- its read, write and delete rights; a page without a row grants nothing.
-- Rights are the company's: the store (A_BUUT) names no row of its own.
SELECT PAPGID AS slpgid, COALESCE(PAREAU, 0) AS reau, COALESCE(PAWRAU, 0) AS wrau, COALESCE(PADEAU, 0) AS deau
FROM F0030
WHERE PACMCD = :A_CMCD AND PAADNB = :A_ADNB
ORDER BY PAPGID;
