-- The state of the terminal's business day: its latest cash-session row over
-- all business dates ("1" opening float, "2" store closed, "3" closing
-- cancelled for a new settlement, "4" closing settlement). A middle settlement
-- ("5") happens inside an open day and does not change its state.
SELECT PLCMCD, PLBUUT, PLPOID, PLDATE, PLSEQ, PLMAGU, PLYAMT, PLCLST, PLCLED, PLLADT
FROM F4600
WHERE PLCMCD = :A_CMCD AND PLBUUT = :A_BUUT AND PLPOID = :A_POID
  AND PLMAGU IN ('1', '2', '3', '4')
ORDER BY PLDATE DESC, PLSEQ DESC
LIMIT 1;
