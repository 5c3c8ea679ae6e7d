-- Local twin of GP_SELECT_F4600_ISOPEN_new: the terminal's latest cash-session
-- row over all business dates ("1" opening float, "2" store closed, "3"
-- closing cancelled, "4" closing settlement; middle settlements "5" do not
-- change the day's state). A_PLDATE is accepted but, as at the head office, a
-- day left open from an earlier date still counts as open.
SELECT PLCMCD, PLBUUT, PLPOID, PLDATE, PLSEQ, PLMAGU, PLYAMT, PLCLST, PLCLED, PLLADT
FROM F4600
WHERE PLCMCD = :A_CMCD AND PLBUUT = :A_BUUT AND PLPOID = :A_POID
  AND PLMAGU IN ('1', '2', '3', '4')
ORDER BY PLDATE DESC, PLSEQ DESC
LIMIT 1;
