-- The configuration rows of every terminal of a store.
SELECT * FROM F0000 WHERE SCCMCD = :A_CMCD AND SCBUUT = :A_BUUT ORDER BY SCPOID;
