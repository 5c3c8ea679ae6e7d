-- A staff member's days off (kind "009") between STDATE and ENDATE, whatever
-- unit they were booked under.
SELECT SUBSTR(EIDATE, 1, 4) || '-' || SUBSTR(EIDATE, 5, 2) || '-' || SUBSTR(EIDATE, 7, 2) AS ddate,
       EIDATE AS date, EIBUUT AS ebuut
FROM F0150
WHERE EICMCD = :COMPCODE AND EIADNB = :a_adnb AND EIKUNT = '009' AND EIDATE BETWEEN :STDATE AND :ENDATE
ORDER BY EIDATE;
