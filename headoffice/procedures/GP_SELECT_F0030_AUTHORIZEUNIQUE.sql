-- A staff member's rights on a program: read, write, delete; no row, no right.
SELECT COALESCE(PAREAU, 0) AS pareau, COALESCE(PAWRAU, 0) AS pawrau, COALESCE(PADEAU, 0) AS padeau
FROM F0030
WHERE PACMCD = :A_CMCD AND PAADNB = :A_ADNB AND PAPGID = :A_PGID;
