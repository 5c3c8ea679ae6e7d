-- Local twin of GP_SELECT_F4600_ISOPEN_magam: the same session row as
-- GP_SELECT_F4600_ISOPEN_local; kind "4" means the closing settlement is
-- recorded and the store is not closed yet. A_PLDATE is accepted, not used.
SELECT PLCMCD, PLBUUT, PLPOID, PLDATE, PLSEQ, PLMAGU, PLYAMT, PLCLST, PLCLED, PLLADT
FROM F4600
WHERE PLCMCD = :A_CMCD AND PLBUUT = :A_BUUT AND PLPOID = :A_POID
  AND PLMAGU IN ('1', '2', '3', '4')
ORDER BY PLDATE DESC, PLSEQ DESC
LIMIT 1;
