-- Local twin of GP_DELETE_F4600_Settle.
-- Deletes one settlement row of a terminal, named by its key.
DELETE FROM F4600
WHERE PLCMCD = :A_CMCD AND PLBUUT = :A_BUUT AND PLPOID = :A_POID AND PLDATE = :A_DATE
  AND PLSEQ = CAST(:A_SEQ AS INTEGER);
